// Choices kept between starts: what a person chose comes back at the next
// start, a first start is the design, a settings file that cannot be used
// is reported once, and "既定に戻す" and --reset-settings forget it all.
#include "simfixture.h"

#include "approach/frmApproach.h"
#include "core/approach.h"
#include "core/cmdline.h"
#include "core/datafiles.h"
#include "core/elements.h"
#include "core/run.h"
#include "core/state.h"
#include "sim/choices.h"
#include "sim/frmMVEM.h"
#include "sim/frmTrace.h"
#include "testutil.h"
#include "ui/choices.h"
#include "ui/placement.h"
#include "ui/services.h"
#include "views/frmWCity.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTest>

namespace {

// Everything a person can choose on the main window, as one text.
QString Choices(frmTrace *t)
{
    QStringList s;
    for (QAbstractButton *b : t->findChildren<QAbstractButton *>())
        if (b->isCheckable()) s << b->objectName() + (b->isChecked() ? u'+' : u'-') + b->text();
    s << QString::number(t->scrXRotate->value()) << QString::number(t->scrSS->value());
    for (int k = 1; k <= 3; ++k) s << BodyTable.user_name[k];
    return s.join(u' ');
}

class ChoicesTest : public SimTest {
protected:
    void SetUp() override
    {
        SimTest::SetUp();
        StartRecordingMessages();  // an earlier test may have stopped it
        QString error;
        ASSERT_TRUE(ReadElementCatalogue(QStringLiteral(PLAVORIA_SOURCE_DIR "/data/ast_com.csv"), error));
    }

    // The program ends and starts again: the windows go, the model is built
    // afresh, the settings file is read and the main window takes it.
    frmTrace *Restart(QString *note = nullptr, bool readable = true)
    {
        frmMVEM::unload();
        frmTrace::unload();
        FlushEvents();
        PrepareModel();
        QString error;
        EXPECT_TRUE(ReadElementCatalogue(QStringLiteral(PLAVORIA_SOURCE_DIR "/data/ast_com.csv"), error));
        EXPECT_EQ(LoadChoices(error), readable) << error.toStdString();
        t = frmTrace::get();
        const QString said = ApplyMainChoices();
        if (note) *note = said;
        return t;
    }

    // Puts a catalogue body into user slot k and ticks its box, as the
    // element editor's OK does.
    void Slot(int k, const QString &name)
    {
        ElementSet set;
        ASSERT_TRUE(CatalogueRecordSet(CatalogueRecordNamed(name), set));
        StoreElementSlot(static_cast<int16_t>(k), set, name);
        {
            const QSignalBlocker quiet(t->chkPlanets[k - 1]);
            t->chkPlanets[k - 1]->setChecked(true);
        }
        t->chkDistance[k - 1]->show();
        RunModel::get().endSlotEdit(k, true);
    }
};

TEST_F(ChoicesTest, ASecondStartRemembersWhatThePersonChose)
{
    Activate(t);
    Click(t->optMode[3]);
    Click(t->chkReverse);
    Click(t->chkPlanets[4]);   // Jupiter
    Click(t->chkDistance[2]);  // the Earth ...
    Slot(10, QStringLiteral("1P/Halley"));
    Click(t->chkDistance[9]);  // ... and Halley
    for (QCheckBox *box : {t->chkTrace, t->chkP, t->chkShade, t->chkVRSS, t->chkEphemeris}) Click(box);
    t->scrXRotate->setValue(40);
    t->scrSS->setValue(200);
    const QString chosen = Choices(t);
    Click(t->cmdEnd);  // quit
    ASSERT_TRUE(QFileInfo(ChoicesFile()).isFile());

    Restart();
    EXPECT_EQ(Choices(t).toStdString(), chosen.toStdString());
    EXPECT_EQ(t->chkPlanets[9]->text(), QStringLiteral("1P/Halley"));
    EXPECT_EQ(t->lblPlanets[9]->text(), QStringLiteral("1P/Halley"));
    EXPECT_TRUE(RunModel::get().shown(10));
    EXPECT_EQ(ViewSettings.tilt_deg, 40);
    EXPECT_EQ(ViewSettings.scale_px_per_au, 200);
    EXPECT_TRUE(RecordedMessages().empty());
}

TEST_F(ChoicesTest, AFirstStartIsTheDesignAndAGoneBodyLeavesItsSlotEmpty)
{
    const QString designed = Choices(t);
    ASSERT_FALSE(QFileInfo::exists(ChoicesFile()));
    EXPECT_EQ(Choices(Restart()).toStdString(), designed.toStdString());

    // A slot kept under a name the catalogue no longer holds.
    SetChoice(QStringLiteral("slots/1"), QStringLiteral("1P/Halley"));
    SetChoice(QStringLiteral("slots/2"), QStringLiteral("99999 Nowhere"));
    SetChoice(QStringLiteral("bodies/ticked"), QStringLiteral("00100000110"));
    QString error;
    ASSERT_TRUE(SaveChoices(error));
    QString note;
    Restart(&note);
    EXPECT_TRUE(note.contains(QStringLiteral("99999 Nowhere"))) << note.toStdString();
    EXPECT_TRUE(t->chkPlanets[8]->isChecked());
    EXPECT_FALSE(t->chkPlanets[9]->isChecked());
    EXPECT_EQ(t->chkPlanets[9]->text(), QStringLiteral("天体？"));
    EXPECT_TRUE(BodyTable.user_name[2].isEmpty());
}

TEST_F(ChoicesTest, BackToTheDesignForgetsEverything)
{
    const QString designed = Choices(t);
    Activate(t);
    Slot(9, QStringLiteral("433 Eros"));
    Click(t->chkTrace);
    Click(t->chkEphemeris);
    Click(t->optMode[2]);
    Click(t->optPlanets[3]);  // Mars's panel chosen
    t->scrXRotate->setValue(70);
    ASSERT_TRUE(t->chkEphemeris->isChecked());
    ASSERT_TRUE(t->optPlanets[3]->isChecked());
    KeepChoicesAtQuit(t);
    ASSERT_TRUE(QFileInfo(ChoicesFile()).isFile());

    SetRecordedAnswer(false);
    Click(t->cmdDefaults);
    EXPECT_TRUE(QFileInfo(ChoicesFile()).isFile()) << "answered no";
    SetRecordedAnswer(true);
    Click(t->cmdDefaults);
    EXPECT_FALSE(QFileInfo::exists(ChoicesFile()));
    EXPECT_EQ(Choices(t).toStdString(), designed.toStdString());
    EXPECT_EQ(frmMVEM::get()->lblP[8]->text(), QStringLiteral("？"));

    // The command line's way: the file goes before anything is read.
    KeepChoicesAtQuit(t);
    const CommandLineResult reset = ParseCommandLine({QStringLiteral("plavorix"), QStringLiteral("--reset-settings")});
    ASSERT_TRUE(reset.reset_settings);
    EXPECT_FALSE(ParseCommandLine({QStringLiteral("plavorix")}).reset_settings);
    QString error;
    EXPECT_TRUE(RemoveChoicesFile(error));
    EXPECT_FALSE(QFileInfo::exists(ChoicesFile()));
}

TEST_F(ChoicesTest, ASettingsFileThatCannotBeUsedIsReportedOnce)
{
    // A folder in the file's place can be neither read nor written.
    ASSERT_TRUE(QDir().mkpath(ChoicesFile()));
    QString error;
    EXPECT_FALSE(LoadChoices(error));
    EXPECT_TRUE(error.contains(QStringLiteral("設定ファイル"))) << error.toStdString();
    ReportChoicesTrouble(error);
    EXPECT_FALSE(SaveChoices(error));
    ReportChoicesTrouble(error);
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_TRUE(RecordedMessages()[0].text.contains(QStringLiteral("読み込めません")));
    // The start goes on as designed, and the folder is left as it was.
    const QString designed = Choices(t);
    EXPECT_EQ(Choices(Restart(nullptr, false)).toStdString(), designed.toStdString());
    EXPECT_TRUE(QFileInfo(ChoicesFile()).isDir());
}

TEST_F(ChoicesTest, WindowsComeBackWhereTheyWereAndStayOnScreen)
{
    const QRect area = AvailableAreaOf(t);
    NoteWindowPlace(QStringLiteral("frmTrace"), QRect(area.topLeft() + QPoint(40, 30), QSize(1000, 700)));
    NoteWindowPlace(QStringLiteral("frmMVEM"), QRect(area.bottomRight() + QPoint(500, 500), QSize(300, 300)));
    QString error;
    ASSERT_TRUE(SaveChoices(error));
    Restart();
    t->show();
    FlushEvents();
    EXPECT_EQ(t->pos(), area.topLeft() + QPoint(40, 30));
    EXPECT_EQ(t->size(), QSize(1000, 700));
    frmMVEM *m = frmMVEM::get();
    m->show();
    FlushEvents();
    EXPECT_TRUE(area.contains(m->frameGeometry())) << "moved onto the screen";
}

TEST_F(ChoicesTest, TheFinderAndTheCityKeepTheirInputs)
{
    Activate(t);
    Click(t->cmdApproach);
    frmApproach *w = frmApproach::get();
    w->cboBodyB->setEditText(QStringLiteral("433 Eros"));
    w->txtFrom->setText(QStringLiteral("2050/01/01"));
    w->txtWithin->setText(QStringLiteral("0.1"));
    w->close();
    FlushEvents();
    KeepChoicesAtQuit(t);

    frmApproach::unload();
    FlushEvents();
    Restart();
    Activate(t);
    Click(t->cmdApproach);
    w = frmApproach::get();
    EXPECT_EQ(w->cboBodyB->currentText(), QStringLiteral("433 Eros"));
    EXPECT_EQ(w->txtFrom->text(), QStringLiteral("2050/01/01"));
    EXPECT_EQ(w->txtWithin->text(), QStringLiteral("0.1"));

    // The city dialog opens on the city chosen last.
    frmWCity *c = frmWCity::get();
    c->optWCity[0]->click();
    c->cmdOK_Click();
    frmWCity::unload();
    FlushEvents();
    c = frmWCity::get();
    EXPECT_TRUE(c->optWCity[0]->isChecked());
    EXPECT_EQ(c->txtLatitude->text(), QString::number(CityTable.lat_deg[1]));
}

}  // namespace
