// The close-approach finder's window: two bodies (or a body and every
// catalogue body), a span and a distance; the approaches found, listed as
// they arrive, sortable and saved as CSV. A double-click on a row asks for
// a run at that approach (runRequested; the main window answers it).
#pragma once

#include "core/approach.h"
#include "core/approachquery.h"
#include "core/tasks.h"
#include "ui/forms.h"
#include "ui/namelist.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <atomic>
#include <memory>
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
    QLabel *lblSpan;
    QLineEdit *txtFrom;
    QLabel *lblTo;
    QLineEdit *txtTo;
    QLabel *lblWithin;
    QLineEdit *txtWithin;
    QCheckBox *chkEphemeris;  // the model of the next search
    QPushButton *cmdFind;
    QPushButton *cmdCancel;
    QProgressBar *prgFind;
    QLabel *lblStatus;
    QTableWidget *grdResults;
    QLabel *lblSaved;
    QPushButton *cmdSave;
    QPushButton *cmdClose;

    // What "全小天体" stands for in body B.
    static QString AllBodiesText();

    void cmdFind_Click();
    void cmdCancel_Click();
    void cmdSave_Click();
    void cmdClose_Click();
    void grdResults_DblClick(int row);
    // Enter in a body box: the box takes the name that best matches its text.
    void cboBody_Enter(QComboBox *box);
    // The inputs of the last search are kept between starts.
    void NoteChoices() override;

    // A search is being prepared or running on the worker threads.
    bool searching() const { return preparing_ || search_.running(); }

signals:
    // A row was double-clicked: a run of the pair a few days before jd, by
    // the model the row was found with, stopping at jd; distance_au is the
    // row's distance.
    void runRequested(const ApproachPick &a, const ApproachPick &b, double jd, Ephemeris model, double distance_au);

protected:
    // The list takes the room the window is given; the buttons below it
    // keep to the bottom right.
    void resizeEvent(QResizeEvent *event) override;
    // Enter in a body box picks a name instead of starting a search.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void AddRows(int begin, int end);
    void SearchEnded();
    void ShowProgress(int permille);
    void PrepareEnded();
    void StartSearch();
    // Reads a body box: false (with the message shown) when it names nothing.
    bool ReadBody(QComboBox *box, ApproachPick &pick, bool &all);

    std::vector<ApproachRow> rows_;
    ApproachQuery query_;  // the search running or last run
    // How the search running ended (set by the search before it returns).
    std::shared_ptr<std::atomic<int>> end_;
    WorkWatch<ApproachRow> search_;
    bool cancelled_ = false;
    bool active_ = false;  // a search started and its end not yet shown
    // A list search being prepared: the copy of every catalogue body it
    // reads, made on the pool from the catalogue's numbers and names.
    WorkWatch<std::shared_ptr<const ApproachCatalogue>> prepare_;
    bool preparing_ = false;
};
