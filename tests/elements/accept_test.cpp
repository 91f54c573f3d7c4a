// OK, cancel and clear: the field checks, what is stored, and the main
// window's state afterwards.
#include "fixture.h"

#include "core/elements.h"
#include "core/orbit.h"

namespace {

// Eight valid texts: epoch, a, e, i, P, Ω, ω, M.
std::array<QString, 9> ValidTexts()
{
    // Entry 0 stays empty so that field numbers 1 to 8 index the array directly, as the editor's
    // txtItem rows do.
    return {QString(), "2459000.5", "2.7675", "0.0758", "10.59", "4.61", "80.3", "73.6", "100"};
}

// Each case puts one text into one field of an otherwise valid set. It expects that field's
// message, or an empty string when the text is taken.
TEST(ElementChecks, EachFieldsBounds)
{
    struct Case {
        int field;
        const char *text;
        const char *message;  // empty: accepted
    };
    // Surrounding spaces are trimmed, but blanks alone fail. Exponent forms such as 2.4e6, 1E-3
    // and 3.6e2 are read, while a trailing letter or a bare e3 fails. Eccentricity takes 0.99999
    // but not 1, and 1e3 is out of range for the mean anomaly.
    const Case cases[] = {
        {1, "0", "元期が不正です。"},
        {1, "", "元期が不正です。"},
        {1, "-1", "元期が不正です。"},
        {1, "abc", "元期が不正です。"},
        {1, "2.4e6", ""},
        {1, " 2459000.5 ", ""},
        {1, "   ", "元期が不正です。"},
        {1, "2459000.5x", "元期が不正です。"},
        {2, "0", "長半径が不正です。"},
        {2, "1E-3", ""},
        {2, "e3", "長半径が不正です。"},
        {3, "0", ""},
        {3, "1", "軌道離心率が不正です。"},
        {3, "0.99999", ""},
        {3, "-0.1", "軌道離心率が不正です。"},
        {4, "0", ""},
        {4, "180", ""},
        {4, "180.5", "軌道傾斜角が不正です。"},
        {4, "-0.1", "軌道傾斜角が不正です。"},
        {5, "0", "軌道周期が不正です。"},
        {5, "1", ""},
        {6, "0", ""},
        {6, "360", ""},
        {6, "360.0001", "昇交点黄経が不正です。"},
        {6, "-0.1", "昇交点黄経が不正です。"},
        {7, "360", ""},
        {7, "-0.1", "近日点離角が不正です。"},
        {7, "", "近日点離角が不正です。"},
        {8, "0", ""},
        {8, "3.6e2", ""},
        {8, "-0.1", "平均近点離角が不正です。"},
        {8, "1e3", "平均近点離角が不正です。"},
    };
    for (const Case &c : cases) {
        // A fresh set for every case, so the only bad field is the one under test.
        std::array<QString, 9> texts = ValidTexts();
        texts[c.field] = QString::fromUtf8(c.text);
        ElementSet v;
        EXPECT_EQ(CheckElementFields(texts, v), QString::fromUtf8(c.message)) << c.field << " '" << c.text << "'";
    }
}

// With the epoch and the eccentricity both wrong, only the epoch is reported. Repairing the epoch
// brings the eccentricity's message forward, so the first failing field in order ends the check.
TEST(ElementChecks, FirstBadFieldWins)
{
    std::array<QString, 9> texts = ValidTexts();
    texts[1] = "0";
    texts[3] = "1";
    ElementSet v;
    EXPECT_EQ(CheckElementFields(texts, v), QStringLiteral("元期が不正です。"));
    texts[1] = "2459000.5";
    EXPECT_EQ(CheckElementFields(texts, v), QStringLiteral("軌道離心率が不正です。"));
}

TEST(ElementChecks, StartMeanAnomalyKeepsItsSign)
{
    const double epoch = 2459000.5;
    // With a 365.256363-day year, 36.5256363 days is a tenth of a period of 1 and adds 36 degrees:
    // 350 + 36 = 386 comes back as 26.
    EXPECT_NEAR(StartMeanAnomaly(350, 1, epoch + 36.5256363, epoch), 26, 1e-9);
    // 10 − 36 stays −26 rather than becoming 334.
    EXPECT_NEAR(StartMeanAnomaly(10, 1, epoch - 36.5256363, epoch), -26, 1e-9);
    // Four years at a period of 2 add two whole turns, 720 degrees, so 10 comes back unchanged.
    EXPECT_NEAR(StartMeanAnomaly(10, 2, epoch + 365.256363 * 4, epoch), 10, 1e-9);
}

TEST_F(EditorTest, RefusedOkKeepsEditorAndSlot)
{
    MakeCatalogue(5);
    frmOrbitE *e = OpenEditor();
    // Two bad fields, yet one OK records a single message, for the earlier field.
    e->txtItem[1]->setText("0");
    e->txtItem[3]->setText("1");
    e->cmdOK_Click();
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_EQ(RecordedMessages()[0].text, QStringLiteral("元期が不正です。"));
    EXPECT_EQ(RecordedMessages()[0].style, MB_ERROR);
    EXPECT_EQ(RecordedMessages()[0].title, "Retry");
    EXPECT_TRUE(frmOrbitE::loaded());
    EXPECT_EQ(e->txtItem[1]->text(), "0");
    // A refused OK stores nothing, and the main window's start button stays disabled while the
    // editor is open.
    EXPECT_EQ(BodyTable.semi_major_au[9], 0);
    EXPECT_FALSE(frmTrace::get()->cmdStart->isEnabled());

    // Once the epoch is valid, the same OK moves on to the eccentricity.
    e->txtItem[1]->setText("2459000.5");
    e->cmdOK_Click();
    ASSERT_EQ(RecordedMessages().size(), 2u);
    EXPECT_EQ(RecordedMessages()[1].text, QStringLiteral("軌道離心率が不正です。"));
}

TEST_F(EditorTest, AcceptedSetIsStored)
{
    MakeCatalogue(5);
    // Set before the editor opens. The instant lies nearly three years before the epoch typed
    // below, so the start anomaly is worked backwards from the epoch.
    SimClock.start_jd = 2459000.5 + 36.5256363 * 1.00004 - 365.256363 * 1.00004 * 3;
    frmOrbitE *e = OpenEditor();
    e->cmdClear_Click();
    for (int row = 1; row <= 8; ++row) EXPECT_TRUE(e->txtItem[row]->text().isEmpty());
    EXPECT_EQ(e->cmbOrbitE->currentText(), "Rec 1");  // clear keeps the name
    const std::array<QString, 9> texts = {QString(), "2459000.5", "2.7675", "0.0758", "10.59",
                                          "4.61",    "80.3",      "73.6",   "350"};
    for (int row = 1; row <= 8; ++row) e->txtItem[row]->setText(texts[row]);
    e->cmbOrbitE->setEditText(QStringLiteral("1 Ceres (A801 AA)"));
    e->cmdOK_Click();
    EXPECT_TRUE(RecordedMessages().empty());

    // The elements go to slot 9 of BodyTable, while the epoch and the name go to entry 1 of the
    // user arrays.
    EXPECT_EQ(BodyTable.semi_major_au[9], 2.7675);
    EXPECT_EQ(BodyTable.eccentricity[9], 0.0758);
    EXPECT_EQ(BodyTable.inclination_deg[9], 10.59);
    EXPECT_EQ(BodyTable.period_years[9], 4.61);
    // The stored period ratio is the typed period divided by 1.00004.
    EXPECT_DOUBLE_EQ(BodyTable.period_ratio[9], 4.61 / 1.00004);
    EXPECT_EQ(BodyTable.node_deg[9], 80.3);
    EXPECT_EQ(BodyTable.peri_arg_deg[9], 73.6);
    EXPECT_EQ(BodyTable.mean_anomaly_epoch_deg[9], 350);
    // Semi-minor axis a·√(1 − e²): 2.7675 × √(1 − 0.0758²) ≈ 2.7675 × 0.997123 ≈ 2.759538.
    EXPECT_NEAR(BodyTable.semi_minor_au[9], 2.75953801750361, 1e-13);
    // Focus offset a·e: 2.7675 × 0.0758 = 0.2097765.
    EXPECT_NEAR(BodyTable.focus_offset_au[9], 0.2097765, 1e-15);
    EXPECT_EQ(BodyTable.rotation_days[9], 1);
    EXPECT_EQ(BodyTable.axial_tilt_deg[9], 0);
    EXPECT_EQ(BodyTable.user_epoch_jd[1], 2459000.5);
    EXPECT_EQ(BodyTable.diameter_km[9], 0);
    EXPECT_EQ(BodyTable.user_name[1], QStringLiteral("1 Ceres (A801 AA)"));
    // Start anomaly for SimClock.start_jd and its eccentric anomaly.
    const double M = StartMeanAnomaly(350, 4.61 / 1.00004, SimClock.start_jd, 2459000.5);
    // The stored start anomaly is M lifted by 360 degrees when negative.
    EXPECT_NEAR(BodyTable.mean_anomaly_start_deg[9], M < 0 ? M + 360 : M, 1e-9);
    // M is const, so M2E_set is handed a modifiable copy, since it can change its argument in
    // place.
    double Mcopy = M;
    EXPECT_NEAR(BodyTable.ecc_anomaly_start[9], M2E_set(Mcopy, 0.0758), 1e-9);
    // Other slots untouched.
    EXPECT_EQ(BodyTable.semi_major_au[10], 0);

    frmTrace *t = frmTrace::get();
    EXPECT_EQ(t->chkDistance[8]->toolTip(), QStringLiteral("1 Ceres (A801 AA)"));
    EXPECT_EQ(t->lblP[8]->text(), QStringLiteral("1 Ceres (A801 AA)"));
    EXPECT_EQ(frmMVEM::get()->lblP[8]->text(), QStringLiteral("1 Ceres (A801 AA)"));
    EXPECT_TRUE(t->chkPlanets[8]->isChecked());
    // The slot's box names the body (the design's caption would say
    // "天体？" for every slot).
    EXPECT_EQ(t->chkPlanets[8]->toolTip(), QStringLiteral("1 Ceres (A801 AA)"));
    EXPECT_NE(t->chkPlanets[8]->text(), QStringLiteral("天体？"));
    // Accepting re-enables the planet frame, the date label and the start and stop buttons of the
    // main window.
    for (QWidget *w : {static_cast<QWidget *>(t->fraPlanets), static_cast<QWidget *>(t->lblDate0),
                       static_cast<QWidget *>(t->cmdStart), static_cast<QWidget *>(t->cmdStop)})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(frmOrbitE::loaded());
}

TEST_F(EditorTest, NegativeStartAnomalyIsLiftedByKepler)
{
    MakeCatalogue(1);
    SimClock.start_jd = 2459000.5 - 36.5256363;
    frmOrbitE *e = OpenEditor();
    // A period of 1.00004 gives a ratio of exactly 1, and e = 0 makes the eccentric anomaly equal
    // the mean one. So −26 is expected as 334 in both stored values.
    const std::array<QString, 9> texts = {QString(), "2459000.5", "1", "0", "0", "1.00004", "0", "0", "10"};
    for (int row = 1; row <= 8; ++row) e->txtItem[row]->setText(texts[row]);
    e->cmdOK_Click();
    // −26 at the start instant; Kepler's equation lifts it to 334 in place,
    // as it does for the planets' start values.
    EXPECT_NEAR(BodyTable.mean_anomaly_start_deg[9], 334, 1e-9);
    EXPECT_NEAR(BodyTable.ecc_anomaly_start[9], 334, 1e-9);
}

TEST_F(EditorTest, EmptyNameIsAccepted)
{
    MakeCatalogue(1);
    BodyTable.user_name[1] = "old";
    frmOrbitE *e = OpenEditor();
    e->cmbOrbitE->setEditText(QString());
    e->cmdOK_Click();
    EXPECT_TRUE(RecordedMessages().empty());
    EXPECT_TRUE(BodyTable.user_name[1].isEmpty());
    EXPECT_TRUE(frmTrace::get()->lblP[8]->text().isEmpty());
    EXPECT_EQ(frmTrace::get()->chkPlanets[8]->text(), QStringLiteral("天体？"));  // never a blank box
    // The stored elements are those of record 1, whose semi-major axis is 2.5.
    EXPECT_EQ(BodyTable.semi_major_au[9], 2.5);
}

TEST_F(EditorTest, CancelAndFrameCloseRestoreTheMainWindow)
{
    MakeCatalogue(3);
    BodyTable.semi_major_au[9] = 7;
    // Each pass opens a new editor, leaving once by the Cancel button and once by closing the
    // window.
    for (bool throughFrame : {false, true}) {
        frmOrbitE *e = OpenEditor();
        if (throughFrame)
            e->close();
        else
            e->cmdCancel_Click();
        FlushEvents();
        frmTrace *t = frmTrace::get();
        // Leaving without OK unchecks the slot's box and hides its distance box, yet re-enables
        // the main window as OK does.
        EXPECT_FALSE(t->chkPlanets[8]->isChecked()) << throughFrame;
        EXPECT_TRUE(t->chkDistance[8]->isHidden()) << throughFrame;
        EXPECT_TRUE(t->fraPlanets->isEnabled());
        EXPECT_TRUE(t->lblDate0->isEnabled());
        EXPECT_TRUE(t->cmdStart->isEnabled());
        EXPECT_TRUE(t->cmdStop->isEnabled());
        EXPECT_FALSE(frmOrbitE::loaded());
        EXPECT_EQ(BodyTable.semi_major_au[9], 7);  // the slot keeps its elements
    }
}

// Each field's bounds as the editor's OK checks them, at the bounds
// themselves and one step of a double beyond them.
TEST(ElementBounds, EachFieldAtAndBeyondItsBounds)
{
    // Eccentricity is taken at 0 but not at 1. Fields 1, 2 and 5 must be above zero and have no
    // upper limit, and the others are closed at both ends.
    const struct {
        int field;
        double low;
        bool low_taken;
        double high;  // NaN: no upper bound
        bool high_taken;
    } cases[] = {
        {1, 0, false, NAN, false}, {2, 0, false, NAN, false}, {3, 0, true, 1, false},  {4, 0, true, 180, true},
        {5, 0, false, NAN, false}, {6, 0, true, 360, true},   {7, 0, true, 360, true}, {8, 0, true, 360, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(ElementValueAccepted(c.field, c.low), c.low_taken);
        EXPECT_FALSE(ElementValueAccepted(c.field, std::nextafter(c.low, -1.0)));
        EXPECT_TRUE(ElementValueAccepted(c.field, std::nextafter(c.low, 1.0)));
        if (std::isnan(c.high)) {
            EXPECT_TRUE(ElementValueAccepted(c.field, 1e12));
            continue;
        }
        EXPECT_EQ(ElementValueAccepted(c.field, c.high), c.high_taken);
        // One step above the upper bound, and half a unit above it, are both refused.
        EXPECT_FALSE(ElementValueAccepted(c.field, std::nextafter(c.high, 1e9)));
        EXPECT_FALSE(ElementValueAccepted(c.field, c.high + 0.5));
        EXPECT_TRUE(ElementValueAccepted(c.field, std::nextafter(c.high, 0.0)));
    }
}

}  // namespace
