// The element editor: browse and search the catalogue, or type elements,
// and put a small body into the user slot edit_slot.
#pragma once

#include "ui/controls.h"
#include "ui/forms.h"
#include "ui/namelist.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

class frmOrbitE : public FormWindow, public Form<frmOrbitE> {
    Q_OBJECT
public:
    frmOrbitE();

    QComboBox *cmbOrbitE;
    std::array<ClickLabel *, 3> lblCB;  // ↑, ↓, position
    QLineEdit *txtSearch;
    QPushButton *cmdSearch;
    QLabel *lblSearch;                   // which match the search shows, and of how many
    NameList *lstSearch;                 // the names matching txtSearch, as one types
    std::array<QLabel *, 9> lblItem;     // [1..8]
    std::array<QLineEdit *, 9> txtItem;  // [1..8]
    std::array<QLabel *, 9> lblComment;  // [0..8]
    QPushButton *cmdClear;
    QPushButton *cmdCancel;
    QPushButton *cmdOK;

    // Editor state while open.
    int32_t page_size = 5000;
    int32_t page_index = 0;
    int32_t search_from = 1;  // the place in the ranking the next search shows
    QString search_text;      // the text the last search ranked
    // The record shown could not be read (its file changed) and nothing has
    // been typed over it since.
    bool record_unreadable = false;

    void Form_Load();
    void ElementItemSet(int32_t position);
    void cmbOrbitE_Click(int index);
    void lblCB_Click(int index);
    void cmdSearch_Click();
    void txtSearch_DblClick();
    // A name picked from the live list: shown as a search shows it.
    void lstSearch_Click(int place);
    void cmdClear_Click();
    void cmdCancel_Click();
    void cmdOK_Click();

    // Says which match the last search shows ("name — N件中k件目"), or
    // nothing (empty text).
    void ShowSearchStatus(const QString &text);

    // Shows a found record on its page and says which match of how many
    // it is.
    void ShowFound(int32_t record, int32_t number, int32_t count);
    // Shows record r in the eight fields and the two comment labels.
    void ShowRecord(int32_t r);
    // Empties the list and loads page p, selecting the cursor's position
    // when the page reaches it.
    void FillPage(int32_t page);
    // When ast_com.csv changed on disk since it was read, asks whether to
    // read it again and does so (the editor shows its first record). True
    // when it asked and the user chose to read it again.
    bool OfferCatalogueReload();

protected:
    // The search box: a double click clears it, Enter searches, and taking
    // the focus by a click selects the design's hint text.
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Closing through the frame acts as cancel, so the main window is never
    // left disabled.
    void unloadSelf() override;

private:
    bool m_selectHintOnRelease = false;
};
