// The orbit data table: the figures of each tick and the saved CSV file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cmath>
#include <ostream>

#include "core/numfmt.h"
#include "core/orbitdata.h"
#include "core/state.h"
#include "sim/frmTrace.h"
#include "table/frmOrbitData.h"
#include "testutil.h"
#include "core/fieldio.h"
#include "ui/services.h"

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class TableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrepareModel();
        RecordedMessages().clear();
        SimClock.date[1] = 2021;
        SimClock.date[2] = 9;
        SimClock.date[3] = 14;
        SimClock.time[1] = 11;
        SimClock.time[2] = 51;
        SimClock.time[3] = 5;
    }
    void TearDown() override
    {
        if (frmTrace::loaded()) frmTrace::get()->tmrTrace->stop();
        frmOrbitData::unload();
        frmTrace::unload();
        FlushEvents();
        RecordedMessages().clear();
    }
    // One tick of a running run with Earth at 1 AU on the x axis, Mars
    // ticked at (−0.0004, 1.5, 0) and a = 1 for the Earth.
    frmOrbitData *Tick()
    {
        frmTrace *t = frmTrace::get();
        t->chkPlanets[2]->setChecked(true);
        t->chkPlanets[3]->setChecked(true);
        BodyTable.semi_major_au[3] = 1;
        BodyTable.helio_au[1][3] = 1;
        BodyTable.helio_au[1][4] = -0.0004;
        BodyTable.helio_au[2][4] = 1.5;
        t->tmrTrace->start();
        OrbitDataset();
        t->tmrTrace->stop();
        return frmOrbitData::get();
    }
    QString Cell(int c, int k) { return frmOrbitData::get()->txtItem[c * 11 + k - 1]->text(); }
};

TEST_F(TableTest, NothingChangesUnlessARunIsGoing)
{
    frmTrace::get()->chkPlanets[2]->setChecked(true);
    BodyTable.helio_au[1][3] = 1;
    OrbitDataset();
    frmOrbitData *w = frmOrbitData::get();
    for (QLineEdit *cell : w->txtItem) EXPECT_TRUE(cell->text().isEmpty());
    for (QLabel *label : w->lblRitem) EXPECT_FALSE(label->isHidden());
}

TEST_F(TableTest, TickFillsTickedRowsAndHidesTheOthers)
{
    frmOrbitData *w = Tick();
    const char *const earth[5] = {"1.000", "0.000", "0.000", "1.000", "29.789"};
    for (int c = 0; c < 5; ++c) EXPECT_EQ(Cell(c, 3), earth[c]) << c;
    EXPECT_EQ(Cell(0, 4), "-0.000");
    EXPECT_EQ(Cell(1, 4), "1.500");
    for (int k = 1; k <= 11; ++k) {
        const bool shown = k == 3 || k == 4;
        EXPECT_EQ(w->lblRitem[k - 1]->isHidden(), !shown) << k;
        for (int c = 0; c < 5; ++c) EXPECT_EQ(w->txtItem[c * 11 + k - 1]->isHidden(), !shown) << k << " " << c;
    }
    EXPECT_TRUE(Cell(0, 1).isEmpty());   // hidden rows keep their texts
}

TEST(OrbitDataNames, FileNameAndDateItem)
{
    const int16_t date[4] = {0, 2021, 9, 14}, time[4] = {0, 11, 51, 5};
    EXPECT_EQ(OrbitDataFileName(date, time), "plavorix#20210914115105.csv");
    EXPECT_EQ(OrbitDataDateItem(date, time), QStringLiteral("日時  2021/9/14 11:51:5"));
    const int16_t date2[4] = {0, 987, 1, 2}, time2[4] = {0, 0, 0, 0};
    EXPECT_EQ(OrbitDataFileName(date2, time2), "plavorix#09870102000000.csv");
}

TEST(OrbitDataNames, RowLabelKeepsFifteenCharacters)
{
    EXPECT_EQ(UserRowLabel("12345678901234567890"), "123456789012345");
    EXPECT_EQ(UserRowLabel("Pluto"), "Pluto");
    // A character outside the basic plane counts once and is not split.
    const QString wide = QString(14, u'a') + QString::fromUcs4(U"\U0001F600") + "b";
    EXPECT_EQ(UserRowLabel(wide), QString(14, u'a') + QString::fromUcs4(U"\U0001F600"));
}

TEST_F(TableTest, SavedFileBytes)
{
    TempWorkDir dir;
    frmOrbitData *w = Tick();
    // A ticked user slot with a long name: its label holds 15 characters.
    frmTrace::get()->chkPlanets[8]->setChecked(true);
    w->lblRitem[8]->setText(UserRowLabel(QStringLiteral("2021 AB123 (長い名前のテスト天体)")));
    w->cmdSave_Click();
    EXPECT_TRUE(RecordedMessages().empty());

    QFile f(dir.file("plavorix#20210914115105.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QString expected = QStringLiteral(
        "\"日時  2021/9/14 11:51:5\"\r\n"
        "\"\"\r\n"
        "\"\",\"位置(x)\",\"位置(y)\",\"位置(z)\",\"動径\",\"速度\"\r\n"
        "\"地球\",\"1.000\",\"0.000\",\"0.000\",\"1.000\",\"29.789\"\r\n"
        "\"火星\",\"-0.000\",\"1.500\",\"0.000\",\"1.500\",\"%1\"\r\n"
        "\"2021 AB123 (長い名\",\"\",\"\",\"\",\"\",\"\"\r\n")
                                 .arg(Cell(4, 4));
    EXPECT_EQ(DecodeCp932(bytes), expected);
    // Shift_JIS bytes: 日時 is 93 FA 8E 9E; no UTF-8 lead bytes anywhere.
    EXPECT_TRUE(bytes.startsWith(QByteArray::fromHex("2293fa8e9e202032303231")));
    EXPECT_EQ(bytes, EncodeCp932(expected));
    EXPECT_FALSE(bytes.contains("\xe6\x97\xa5"));
    EXPECT_EQ(bytes.count("\r\n"), 6);
    EXPECT_EQ(bytes.count('\n'), 6);

    // The same second again replaces the file.
    w->lblRitem[8]->setText("X");
    w->cmdSave_Click();
    ASSERT_TRUE(f.seek(0));
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().endsWith("\"X\",\"\",\"\",\"\",\"\",\"\"\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(TableTest, SaveBeforeAnyRun)
{
    TempWorkDir dir;
    frmTrace::get();                        // the main window as designed
    frmOrbitData::get()->cmdSave_Click();   // only the Earth is ticked by design
    QFile f(dir.file("plavorix#20210914115105.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(DecodeCp932(f.readAll()),
              QStringLiteral("\"日時  2021/9/14 11:51:5\"\r\n\"\"\r\n"
                             "\"\",\"位置(x)\",\"位置(y)\",\"位置(z)\",\"動径\",\"速度\"\r\n"
                             "\"地球\",\"\",\"\",\"\",\"\",\"\"\r\n"));
}

// A save that cannot be written reports it and leaves the folder as it was.
void ExpectFailedSave(const QString &name)
{
    ASSERT_EQ(RecordedMessages().size(), 1u);
    const RecordedMessage &m = RecordedMessages()[0];
    EXPECT_TRUE(m.text.startsWith(QStringLiteral("ファイル「") + name + QStringLiteral("」を保存できませんでした。")))
        << m.text.toStdString();
    EXPECT_EQ(m.style, MB_ERROR);
    EXPECT_EQ(m.title, "error");
}

TEST_F(TableTest, FailedSaveKeepsTheOldFile)
{
    TempWorkDir dir;
    const QString name = QStringLiteral("plavorix#20210914115105.csv");
    dir.write(name, "old contents");
    frmOrbitData *w = Tick();
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                          QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    // Some accounts (root) write into read-only folders all the same.
    QFile probe(dir.file("probe"));
    const bool canStillWrite = probe.open(QIODevice::WriteOnly);
    if (canStillWrite) {
        probe.close();
        probe.remove();
    }
    w->cmdSave_Click();
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (canStillWrite) GTEST_SKIP() << "this account can write into a read-only folder";

    ExpectFailedSave(name);
    QFile f(dir.file(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "old contents");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(TableTest, FailedSaveOverAFolderLeavesNoPartialFile)
{
    TempWorkDir dir;
    const QString name = QStringLiteral("plavorix#20210914115105.csv");
    ASSERT_TRUE(QDir(dir.path()).mkdir(name));   // the name is taken by a folder
    dir.write("other.csv", "keep");
    Tick()->cmdSave_Click();
    ExpectFailedSave(name);
    EXPECT_TRUE(QFileInfo(dir.file(name)).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"other.csv"});
}

TEST_F(TableTest, CloseUnloadsAndReopensFromTheDesign)
{
    frmOrbitData *w = Tick();
    EXPECT_TRUE(w->lblRitem[0]->isHidden());
    w->cmdClose_Click();
    FlushEvents();
    EXPECT_FALSE(frmOrbitData::loaded());
    w = frmOrbitData::get();
    EXPECT_FALSE(w->lblRitem[0]->isHidden());
    EXPECT_TRUE(w->txtItem[2]->text().isEmpty());
    EXPECT_EQ(w->lblRitem[8]->text(), QStringLiteral("天体？"));
}

}  // namespace
