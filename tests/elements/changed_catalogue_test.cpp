// The catalogue file rewritten under the element editor: the editor says so
// and offers to read it again; OK never refuses a record with a reason that
// is not the true one.
#include "fixture.h"

#include "core/cataloguewatch.h"
#include "core/clock.h"
#include "core/elements.h"

#include <QAbstractItemView>
#include <QDateTime>
#include <QFile>
#include <QTest>

namespace {

// n records "Rec r" with epoch base + r and otherwise acceptable elements.
QByteArray CatalogueText(int n, double base)
{
    QByteArray text = "\"h\",\"h\",0,0,0,0,0,0,0,0,0,0,0\r\n\"h\",\"h\",0,0,0,0,0,0,0,0,0,0,0\r\n";
    for (int r = 1; r <= n; ++r)
        text += "\"x\",\"Rec " + QByteArray::number(r) + "\"," + QByteArray::number(base + r, 'f', 1) +
            ",0,0.1,5,70,80,0,0,2.5,3.95," + QByteArray::number(r % 360) + "\r\n";
    return text;
}

// Chooses entry index of the editor's list as the user does: opens the list
// and clicks the name.
void ChooseFromList(frmOrbitE *e, int index)
{
    e->cmbOrbitE->showPopup();
    QAbstractItemView *view = e->cmbOrbitE->view();
    const QModelIndex item = view->model()->index(index, 0);
    view->scrollTo(item);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item).center());
    FlushEvents();
}

TEST_F(EditorTest, CatalogueRewrittenUnderTheEditorIsOfferedToBeReadAgain)
{
    TempWorkDir dir;
    // More records than one block of numbers: the last ones are read only
    // when they are first shown.
    dir.write("ast_com.csv", CatalogueText(1100, 2459000.5));
    QString error;
    ASSERT_TRUE(ReadWatchedCatalogue(WorkPath("ast_com.csv"), error)) << error.toStdString();
    frmOrbitE *e = OpenEditor();
    e->show();
    EXPECT_EQ(e->txtItem[1]->text(), QStringLiteral("2459001.5"));

    // Another program rewrites the file in place (a longer one).
    dir.write("ast_com.csv", CatalogueText(1200, 2460000.5));
    ChooseFromList(e, 1099);
    ASSERT_EQ(e->lblCB[2]->text(), QStringLiteral("1100"));
    EXPECT_EQ(e->txtItem[1]->text(), QString()) << "no zeros for numbers that cannot be read";
    EXPECT_EQ(e->lblComment[0]->text(),
              QStringLiteral("ast_com.csv が変更されたため、この天体の軌道要素を読めません。"));

    // OK asks; declined, the refusal gives the true reason.
    SetRecordedAnswer(false);
    QTest::mouseClick(e->cmdOK, Qt::LeftButton);
    ASSERT_EQ(RecordedMessages().size(), 2u);
    EXPECT_EQ(RecordedMessages()[0].style, MB_QUESTION);
    EXPECT_EQ(RecordedMessages()[0].text,
              QStringLiteral("ast_com.csv が読み込んだ後で変更されました。\r\n読み直しますか？"));
    EXPECT_TRUE(RecordedMessages()[1].text.startsWith(
        QStringLiteral("ast_com.csv が読み込んだ後で変更されたため、この天体の軌道要素を読めません。")));
    EXPECT_FALSE(RecordedMessages()[1].text.contains(QStringLiteral("元期")));
    EXPECT_TRUE(frmOrbitE::loaded());

    // Accepted, the new file is read and shown from its first record; OK then
    // takes that record without a question.
    RecordedMessages().clear();
    SetRecordedAnswer(true);
    QTest::mouseClick(e->cmdOK, Qt::LeftButton);
    SetRecordedAnswer(false);
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_EQ(ElementCatalogue.count, 1200);
    EXPECT_EQ(e->lblCB[2]->text(), QStringLiteral("1"));
    EXPECT_EQ(e->txtItem[1]->text(), QStringLiteral("2460001.5"));
    ChooseFromList(e, 1149);
    EXPECT_EQ(e->txtItem[1]->text(), QStringLiteral("2461150.5"));
    RecordedMessages().clear();
    QTest::mouseClick(e->cmdOK, Qt::LeftButton);
    EXPECT_TRUE(RecordedMessages().empty());
    EXPECT_EQ(BodyTable.user_epoch_jd[1], 2461150.5);
    ForgetWatchedCatalogue();
}

// Values typed over a record that cannot be read are the user's own: OK
// takes them once the question is declined.
TEST_F(EditorTest, TypedValuesAreAcceptedUnderAChangedCatalogue)
{
    TempWorkDir dir;
    dir.write("ast_com.csv", CatalogueText(1100, 2459000.5));
    QString error;
    ASSERT_TRUE(ReadWatchedCatalogue(WorkPath("ast_com.csv"), error));
    frmOrbitE *e = OpenEditor();
    e->show();
    dir.write("ast_com.csv", CatalogueText(1200, 2460000.5));
    ChooseFromList(e, 1099);
    const char *typed[9] = {"", "2459000.5", "2.5", "0.1", "5", "3.95", "70", "80", "10"};
    for (int row = 1; row <= 8; ++row) {
        e->txtItem[row]->setFocus();
        QTest::keyClicks(e->txtItem[row], QString::fromLatin1(typed[row]));
    }
    QTest::mouseClick(e->cmdOK, Qt::LeftButton);
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_EQ(RecordedMessages()[0].style, MB_QUESTION);
    EXPECT_FALSE(frmOrbitE::loaded() && frmOrbitE::get()->isVisible());
    EXPECT_EQ(BodyTable.user_epoch_jd[1], 2459000.5);
    ForgetWatchedCatalogue();
}

// A catalogue cut while it was written, read again from the editor, loads
// its whole lines as at start-up: the same box names the last record read,
// the file as found is kept aside and its whole lines take its name, so
// that OK then takes the record shown without asking again.
TEST_F(EditorTest, ACutCatalogueReadAgainIsKeptAsideWithTheStartUpBox)
{
    TempWorkDir dir;
    SetClockSource([] { return QDateTime(QDate(2021, 9, 14), QTime(11, 51, 5)); });
    dir.write("ast_com.csv", CatalogueText(3, 2459000.5));
    QString error;
    ASSERT_TRUE(ReadWatchedCatalogue(WorkPath("ast_com.csv"), error)) << error.toStdString();
    frmOrbitE *e = OpenEditor();
    e->show();

    const QByteArray whole = CatalogueText(4, 2460000.5);
    const QByteArray cut = whole + "\"x\",\"Rec 5\",2460005.5,0,0.1,5,70,80,0,0,2.5,3.9";
    dir.write("ast_com.csv", cut);
    SetRecordedAnswer(true);
    QTest::mouseClick(e->cmdOK, Qt::LeftButton);
    SetRecordedAnswer(false);
    ASSERT_EQ(RecordedMessages().size(), 2u);
    EXPECT_EQ(RecordedMessages()[0].style, MB_QUESTION);
    EXPECT_EQ(RecordedMessages()[1].style, MB_INFORMATION);
    EXPECT_EQ(RecordedMessages()[1].text,
              QStringLiteral("ast_com.csv は途中で切れているようです（最後の行が改行で終わっていません）。\r\n"
                             "最後の行は読み込みませんでした。最後に読み込んだ天体は 4 件目の「Rec 4」です。\r\n"
                             "切れていた元のファイルは ast_com.csv.damaged-20210914115105 として残してあります。"));
    EXPECT_EQ(ElementCatalogue.count, 4);
    EXPECT_EQ(e->txtItem[1]->text(), QStringLiteral("2460001.5"));
    auto contents = [&](const QString &name) {
        QFile f(dir.file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    };
    EXPECT_EQ(contents("ast_com.csv.damaged-20210914115105"), cut);
    EXPECT_EQ(contents("ast_com.csv"), whole);

    RecordedMessages().clear();
    QTest::mouseClick(e->cmdOK, Qt::LeftButton);
    EXPECT_TRUE(RecordedMessages().empty());
    EXPECT_EQ(BodyTable.user_epoch_jd[1], 2460001.5);
    SetClockSource({});
    ForgetWatchedCatalogue();
}

}  // namespace
