// The element editor's behaviour: browsing, searching and accepting elements.
#include "elements/frmOrbitE.h"

#include "core/cataloguewatch.h"
#include "core/datafiles.h"
#include "core/elements.h"
#include "core/numfmt.h"
#include "core/run.h"
#include "core/state.h"
#include "ui/damagedfiles.h"
#include "ui/services.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QSignalBlocker>

namespace {

bool IsUserSlot(int s) { return s >= FIRST_USER_SLOT && s <= 11; }

// The search box's text as designed: a hint that typing should replace.
const QString kSearchHint = QStringLiteral("検索天体名(20文字以内)");

}  // namespace

void frmOrbitE::Form_Load()
{
    page_size = ELEMENT_PAGE_SIZE;
    page_index = 0;
    ElementCatalogue.cursor = 1;
    search_from = 1;
    lblCB[0]->setToolTip(QStringLiteral("軌道要素ﾃﾞｰﾀを") + integer_text(page_size) + QStringLiteral("件、後に戻す"));
    lblCB[1]->setToolTip(QStringLiteral("軌道要素ﾃﾞｰﾀを") + integer_text(page_size) + QStringLiteral("件、前に進める"));
    txtSearch->installEventFilter(this);
    // A value typed over an unreadable record is the user's own.
    for (int row = 1; row <= 8; ++row)
        connect(txtItem[row], &QLineEdit::textEdited, this, [this] { record_unreadable = false; });
    FillPage(0);
}

bool frmOrbitE::OfferCatalogueReload()
{
    if (!CatalogueChangedOnDisk()) return false;
    if (!AskYesNo(QStringLiteral("ast_com.csv が読み込んだ後で変更されました。\r\n読み直しますか？"),
                  QStringLiteral("question")))
        return false;
    QString error;
    if (!ReadWatchedCatalogue(WorkPath(QStringLiteral("ast_com.csv")), error)) {
        MsgBox(error + QStringLiteral("\r\nast_com.csv を読み直せませんでした。"), MB_ERROR, QStringLiteral("error"));
        return true;
    }
    // A file cut while it was written loads its whole lines, as at start-up:
    // it is kept aside, its whole lines take its name, and a box says so.
    if (LastCatalogueCut().cut) KeepCutCatalogueAside(QStringLiteral("ast_com.csv"));
    ElementCatalogue.cursor = 1;
    search_from = 1;
    FillPage(0);
    return true;
}

void frmOrbitE::ShowRecord(int32_t r)
{
    if (r < 1 || r > CatalogueCount()) return;
    record_unreadable = !ElementCatalogue.values.readable(size_t(r));
    if (record_unreadable) {
        // The file under the catalogue was rewritten before this record's
        // numbers were read: they are not shown as zeros.
        for (int row = 1; row <= 8; ++row) txtItem[row]->clear();
        lblComment[0]->setText(QStringLiteral("ast_com.csv が変更されたため、この天体の軌道要素を読めません。"));
        lblComment[1]->clear();
        return;
    }
    for (int row = 1; row <= 8; ++row)
        txtItem[row]->setText(number_text(ElementCatalogue.values[ELEMENT_ROW_COLUMN[row]][r]));
    lblComment[0]->setText(RecordDescription(r));
    lblComment[1]->setText(EpochDateText(ElementCatalogue.values[1][r]));
}

void frmOrbitE::ElementItemSet(int32_t position)
{
    const int64_t r = RecordAt(page_index, position, page_size);
    if (position < 1 || r > CatalogueCount()) return;
    const QString shown = cmbOrbitE->currentText();
    const QSignalBlocker block(cmbOrbitE);
    cmbOrbitE->addItem(ElementCatalogue.name[r]);
    if (position == ElementCatalogue.cursor) {
        lblCB[2]->setText(integer_text(r));
        cmbOrbitE->setCurrentIndex(cmbOrbitE->count() - 1);
        cmbOrbitE->setEditText(ElementCatalogue.name[r]);
        ShowRecord(static_cast<int32_t>(r));
    } else if (cmbOrbitE->count() == 1) {
        // The list selects its first item by itself; only the cursor's
        // position may be selected, and the text line keeps what it showed.
        cmbOrbitE->setCurrentIndex(-1);
        cmbOrbitE->setEditText(shown);
    }
}

void frmOrbitE::FillPage(int32_t page)
{
    // The same result as ElementItemSet for every position in turn, with
    // the names added in one batch.
    const QString shown = cmbOrbitE->currentText();
    const QSignalBlocker block(cmbOrbitE);
    cmbOrbitE->clear();
    page_index = page;
    cmbOrbitE->addItems(PageNames(page, page_size));
    const int32_t k = ElementCatalogue.cursor;
    if (k >= 1 && k <= cmbOrbitE->count()) {
        const int64_t r = RecordAt(page_index, k, page_size);
        lblCB[2]->setText(integer_text(r));
        cmbOrbitE->setCurrentIndex(k - 1);
        cmbOrbitE->setEditText(ElementCatalogue.name[r]);
        ShowRecord(static_cast<int32_t>(r));
    } else {
        cmbOrbitE->setCurrentIndex(-1);
        cmbOrbitE->setEditText(shown);
    }
}

void frmOrbitE::cmbOrbitE_Click(int index)
{
    if (index < 0) return;
    ShowSearchStatus(QString());
    ElementCatalogue.cursor = index + 1;
    const int64_t r = RecordAt(page_index, index + 1, page_size);
    lblCB[2]->setText(integer_text(r));
    ShowRecord(static_cast<int32_t>(r));
}

void frmOrbitE::lblCB_Click(int index)
{
    if (index == 0 && CanPageBack(page_index)) {
        ShowSearchStatus(QString());
        FillPage(page_index - 1);
    } else if (index == 1 && CanPageForward(page_index, CatalogueCount(), page_size)) {
        ShowSearchStatus(QString());
        FillPage(page_index + 1);
    }
    lblCB[2]->setText(integer_text(RecordAt(page_index, ElementCatalogue.cursor, page_size)));
}

void frmOrbitE::cmdSearch_Click()
{
    const QString text = txtSearch->text();
    // A new text is searched from its best match on.
    if (SearchTextValid(text) && text != search_text) search_from = 1;
    const SearchStep step = CatalogueSearchStep(text, search_from, page_size);
    switch (step.outcome) {
    case SearchStep::BadText:
        ShowSearchStatus(QString());
        MsgBox(QStringLiteral("検索文字列が不正です。"), MB_ERROR, QStringLiteral("error"));
        return;
    case SearchStep::NotFound:
        ShowSearchStatus(QString());
        MsgBox(QStringLiteral("該当天体は見つかりません。"), MB_INFORMATION, QStringLiteral("information"));
        search_from = 1;
        search_text.clear();
        return;
    case SearchStep::Found:
        search_text = text;
        search_from = step.next_from;
        ShowFound(step.record, step.match_number, step.match_count);
        return;
    }
}

void frmOrbitE::lstSearch_Click(int place)
{
    const std::vector<NameHit> &shown = lstSearch->shown();
    if (place < 0 || place >= int(shown.size()) || shown[size_t(place)].record < 1) return;
    // The box now shows the picked name; a search of it starts afresh.
    search_text.clear();
    search_from = 1;
    ShowFound(shown[size_t(place)].record, place + 1, int32_t(lstSearch->count()));
}

void frmOrbitE::ShowFound(int32_t record, int32_t number, int32_t count)
{
    const int32_t page = (record - 1) / page_size;
    ElementCatalogue.cursor = record - page * page_size;
    FillPage(page);
    lblCB[2]->setText(integer_text(RecordAt(page_index, ElementCatalogue.cursor, page_size)));
    ShowSearchStatus(SearchStatusText(ElementCatalogue.name[size_t(record)], number, count));
}

void frmOrbitE::ShowSearchStatus(const QString &text)
{
    // A long name is shortened so that the count stays readable; the whole
    // text is the tool tip.
    const QString shown = lblSearch->fontMetrics().elidedText(text, Qt::ElideMiddle, lblSearch->width());
    lblSearch->setText(shown);
    lblSearch->setToolTip(text);
}

void frmOrbitE::txtSearch_DblClick()
{
    txtSearch->clear();
    cmdOK->setDefault(false);
    cmdSearch->setDefault(true);
}

void frmOrbitE::cmdClear_Click()
{
    for (int row = 1; row <= 8; ++row) txtItem[row]->clear();
}

void frmOrbitE::cmdCancel_Click()
{
    // The main window unticks the slot and gives back its controls.
    RunModel::get().endSlotEdit(edit_slot, false);
    Form<frmOrbitE>::unload();
}

void frmOrbitE::cmdOK_Click()
{
    // A catalogue rewritten under the editor is offered to be read again;
    // the record shown is then chosen anew.
    if (OfferCatalogueReload()) return;
    if (record_unreadable) {
        MsgBox(QStringLiteral("ast_com.csv が読み込んだ後で変更されたため、この天体の軌道要素を読めません。\r\n"
                              "ast_com.csv を読み直すか、軌道要素を入力してください。"),
               MB_ERROR, QStringLiteral("Retry"));
        return;
    }
    std::array<QString, 9> texts;
    for (int row = 1; row <= 8; ++row) texts[row] = txtItem[row]->text();
    ElementSet v;
    const QString refusal = CheckElementFields(texts, v);
    if (!refusal.isEmpty()) {
        MsgBox(refusal, MB_ERROR, QStringLiteral("Retry"));
        return;
    }
    const int16_t s = edit_slot;
    if (IsUserSlot(s)) StoreElementSlot(s, v, cmbOrbitE->currentText());
    // The main window names the slot and gives back its controls.
    RunModel::get().endSlotEdit(s, true);
    Form<frmOrbitE>::unload();
}

void frmOrbitE::unloadSelf() { cmdCancel_Click(); }

bool frmOrbitE::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtSearch) {
        switch (event->type()) {
        case QEvent::MouseButtonDblClick:
            txtSearch_DblClick();
            return true;
        case QEvent::KeyPress: {
            // Enter in the search box searches, as a focused button takes
            // Enter; elsewhere the window's default button keeps it.
            const auto *key = static_cast<QKeyEvent *>(event);
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                if (cmdSearch->isEnabled()) cmdSearch->click();
                return true;
            }
            break;
        }
        case QEvent::FocusIn:
            // Tab selects the whole text by itself; a click would put the
            // cursor into the hint instead, so the release selects it.
            if (txtSearch->text() == kSearchHint) {
                if (static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason)
                    m_selectHintOnRelease = true;
                else
                    txtSearch->selectAll();
            }
            break;
        case QEvent::MouseButtonRelease:
            if (m_selectHintOnRelease && !txtSearch->hasSelectedText() && txtSearch->text() == kSearchHint)
                txtSearch->selectAll();
            m_selectHintOnRelease = false;
            break;
        case QEvent::FocusOut:
            m_selectHintOnRelease = false;
            break;
        default:
            break;
        }
    }
    return FormWindow::eventFilter(watched, event);
}
