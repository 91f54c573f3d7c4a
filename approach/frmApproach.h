// The close-approach finder's window: two bodies (or a body and every
// catalogue body), a span and a distance; the approaches found, listed as
// they arrive, sortable and saved as CSV. A double-click on a row asks for
// a run at that approach (runRequested; the main window answers it).
#pragma once

#include "core/approach.h"
#include "ui/forms.h"
#include "ui/namelist.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

class frmApproach : public FormWindow, public Form<frmApproach> {
    Q_OBJECT
    PLAVORIA_FORM(frmApproach)
public:
    frmApproach();
    ~frmApproach() override;

    QLabel *lblBodyA;
    QComboBox *cboBodyA;
    QLabel *lblBodyB;
    QComboBox *cboBodyB;
    NameList *lstBodyA;  // the bodies matching what is typed into cboBodyA
    NameList *lstBodyB;  // … into cboBodyB
    QLineEdit *txtSearch;
    QPushButton *cmdSearch;
    QLabel *lblFound;
    QLabel *lblSpan;
    QLineEdit *txtFrom;
    QLabel *lblTo;
    QLineEdit *txtTo;
    QLabel *lblWithin;
    QLineEdit *txtWithin;
    QPushButton *cmdFind;
    QPushButton *cmdCancel;
    QProgressBar *prgFind;
    QLabel *lblStatus;
    QTableWidget *grdResults;
    QLabel *lblSaved;
    QPushButton *cmdSave;
    QPushButton *cmdClose;
    QTimer *tmrFind;  // shows the progress while a search runs

    // What "全小天体" stands for in body B.
    static QString AllBodiesText();

    void cmdSearch_Click();
    void cmdFind_Click();
    void cmdCancel_Click();
    void cmdSave_Click();
    void cmdClose_Click();
    void grdResults_DblClick(int row);
    // Enter in a body box: the box takes the name that best matches its text.
    void cboBody_Enter(QComboBox *box);

    // A search is running on the worker threads.
    bool searching() const { return worker_.joinable(); }

protected:
    // Enter in a body box picks a name instead of starting a search.
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // A row was double-clicked: a run of the pair a few days before jd.
    void runRequested(const ApproachPick &a, const ApproachPick &b, double jd);

private:
    struct Row {
        ApproachPick a, b;
        double jd;
    };
    void AddRows(const std::vector<ApproachFound> &found);
    void SearchEnded(bool cancelled, bool unsearchable = false);
    void ShowProgress();
    void StartListWorkers();
    // Reads a body box: false (with the message shown) when it names nothing.
    bool ReadBody(QComboBox *box, ApproachPick &pick, bool &all);

    std::vector<Row> rows_;
    ApproachPick one_, other_;  // the pair searched (other_ unused for a list)
    bool list_ = false;         // body B is every catalogue body
    bool oneIsA_ = true;
    std::thread worker_;
    std::atomic<bool> cancel_{false};
    ListSearchProgress progress_;
    ListSearchOptions listOptions_;
    QString searchedWithin_;  // the threshold as typed for the search under way
    ApproachBody listBody_;
};
