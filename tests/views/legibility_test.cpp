// What the views add for legibility: stars, constellation lines and compass
// points on the sky chart, names kept inside and apart, the globe's legend,
// long names shortened, the body picture at a useful size.
#include "views_fixture.h"

#include "core/sky.h"
#include "core/stars.h"
#include "views/skystars.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <vector>

#include "core/rotation.h"
#include "views/globelegend.h"

namespace {

bool InsidePicture(const QWidget *label, const PictureBox *pic)
{
    const int left = label->x() - PictureBox::kBorder, top = label->y() - PictureBox::kBorder;
    return left >= 0 && top >= 0 && left + label->width() <= pic->innerWidth() &&
        top + label->height() <= pic->innerHeight();
}

bool Overlap(const QWidget *a, const QWidget *b) { return a->geometry().intersects(b->geometry()); }

class SkyBackdrop : public ViewsTest {
protected:
    // A chart over latitude 35, longitude 139 whose zenith is built from the
    // same sidereal time, so right ascension = local sidereal time and
    // declination = latitude is the zenith.
    void SetUp() override
    {
        ViewsTest::SetUp();
        pic = frmView::get()->picView;
        const double eps = 23.45 * PI / 180, lst = GreenwichSiderealDeg(jd) + 139;
        const Vec3 q = EquatorialUnit(lst, 35);
        zenith = {q.y * std::cos(eps) + q.z * std::sin(eps), -q.y * std::sin(eps) + q.z * std::cos(eps), q.x};
        chart = MakeStarChart(zenith, Vec3{std::sin(eps), std::cos(eps), 0}, 35, 139, jd, pic->innerWidth(),
                              pic->innerHeight());
        cat.stars.push_back({EquatorialUnit(lst, 35), 0.0});                       // at the zenith, bright
        cat.stars.push_back({EquatorialUnit(lst + 180, -35), -1.0});               // at the nadir
        cat.lines.push_back({EquatorialUnit(lst, 35), EquatorialUnit(lst, -80)});  // crosses the horizon
    }

    const double jd = 2460677.0;
    PictureBox *pic = nullptr;
    Vec3 zenith;
    StarChart chart;
    StarCatalogue cat;
};

TEST_F(SkyBackdrop, StarsAboveTheHorizonLinesOnRequestAndFourCompassPoints)
{
    const int c = pic->innerWidth() / 2;
    for (bool day : {false, true}) {
        pic->setBackColor(PaletteColor(day ? 15 : 0));
        pic->Cls();
        const std::vector<LabelBox> compass = DrawSkyBackdrop(pic, chart, cat, day, false);
        const QImage img = pic->image().copy();
        EXPECT_EQ(img.pixel(c, c), day ? qRgb(128, 128, 128) : qRgb(255, 255, 255)) << "zenith star";
        ASSERT_EQ(compass.size(), 4u);
        for (const LabelBox &b : compass) {
            EXPECT_TRUE(b.left >= 0 && b.top >= 0 && b.right() <= pic->innerWidth() &&
                        b.bottom() <= pic->innerHeight());
        }
        // 北 stands toward the celestial pole, which lies above the zenith
        // star's column on this chart only by the chart's own turn: check
        // against the chart's horizon point instead.
        double xn, yn;
        chart.HorizonPoint(0, 100, xn, yn);
        const double bx = compass[0].left + compass[0].width / 2 - c, by = compass[0].top + compass[0].height / 2 - c;
        EXPECT_NEAR(std::atan2(by, bx), std::atan2(yn - c, xn - c), 0.02);

        // The star at the nadir is not drawn.
        StarCatalogue zenith_only = cat;
        zenith_only.stars.pop_back();
        pic->Cls();
        DrawSkyBackdrop(pic, chart, zenith_only, day, false);
        EXPECT_EQ(pic->image(), img);

        // With lines, the line's part above the horizon (about 90 pixels
        // from the centre to the rim) is added, and only that part.
        pic->Cls();
        DrawSkyBackdrop(pic, chart, cat, day, true);
        const QImage &with = pic->image();
        int drawn = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) drawn += with.pixel(x, y) != img.pixel(x, y);
        EXPECT_GT(drawn, 60) << "the line's part above the horizon";
        EXPECT_LT(drawn, 400) << "and only that part";
    }
}

class SkyLabels : public SkyViewTest {
protected:
    void SetUp() override
    {
        SkyViewTest::SetUp();
        frmPlanets::get()->txtDistance->setText(QStringLiteral("0.0 km"));
        // Earth near +z: the Sun stands low at the right-hand rim of the chart.
        SetHelio(3, 0.05, 0, 1);
        SimClock.current_jd = 2460677.0;
    }
};

TEST_F(SkyLabels, NamesStayInsideTheChartAndApart)
{
    EXPECT_EQ(sky->chkLines->text(), QStringLiteral("星座線"));
    EXPECT_TRUE(sky->chkLines->isChecked());
    // Mars and Jupiter in one direction, high in the sky.
    SetMainBox(trace->chkPlanets[3], true);
    SetMainBox(trace->chkPlanets[4], true);
    SetHelio(4, -2, 0.3, 1);
    SetHelio(5, -4.05, 0.6, 1);
    sky->tmrView_Timer();
    ASSERT_FALSE(sky->lblP[11]->isHidden());
    ASSERT_FALSE(sky->lblP[3]->isHidden());
    ASSERT_FALSE(sky->lblP[4]->isHidden());
    EXPECT_GT(sky->shaPlanets[3]->left(), 0);
    // The markers stay together where the chart puts them; the names part.
    EXPECT_NEAR(sky->shaPlanets[3]->left() + sky->shaPlanets[3]->shapeWidth() / 2,
                sky->shaPlanets[4]->left() + sky->shaPlanets[4]->shapeWidth() / 2, 1.5);
    EXPECT_FALSE(Overlap(sky->lblP[3], sky->lblP[4]));
    // The Sun's name would start past the rim beside its disc: it too is
    // inside.
    for (int i : {3, 4, 11}) EXPECT_TRUE(InsidePicture(sky->lblP[i], sky->picView)) << i;
}

TEST_F(ViewsTest, GlobeLegendNamesTheBandsAndTellsTheNightSide)
{
    EXPECT_TRUE(VisibleFaceIsNight(Vec3{0, 0, -0.2}));
    EXPECT_FALSE(VisibleFaceIsNight(Vec3{0, 0, 0.2}));
    EXPECT_FALSE(VisibleFaceIsNight(Vec3{}));

    frmPlanets *planets = frmPlanets::get();
    // The legend stands beside the globe, clear of the data frames.
    EXPECT_GE(planets->fraLegend->x(), planets->picPlanets->geometry().right());
    EXPECT_LT(planets->fraLegend->geometry().right(), planets->fraPlanets1->x());
    EXPECT_LE(planets->fraPlanets2->geometry().right(), planets->width());
    SetMainBox(frmTrace::get()->chkShade, true);  // the legend goes with the shading
    rotation_body = 3;
    SetHelio(3, 0, 0, 1);  // the Sun behind the globe, seen from the viewer
    planets->tmrPlanets_Timer();
    EXPECT_TRUE(planets->fraLegend->lblNight->isVisibleTo(planets));
    SetHelio(3, 0, 0, -1);  // the Sun behind the viewer
    planets->tmrPlanets_Timer();
    EXPECT_FALSE(planets->fraLegend->lblNight->isVisibleTo(planets));
}

// Each swatch of the legend shows the colour the globe gives a face lit at
// the angles its text names, by the globe's own rule: inside the band, at
// its upper edge (a boundary belongs to the band below it) and, for the
// night side, beyond 90°. Read from the swatch as it is painted.
TEST_F(ViewsTest, GlobeLegendSwatchesShowTheGlobesColourForTheirAngles)
{
    frmPlanets *planets = frmPlanets::get();
    SetMainBox(frmTrace::get()->chkShade, true);
    rotation_body = 3;
    SetHelio(3, 1, 0, 0);
    planets->tmrPlanets_Timer();

    struct Row {
        QLabel *swatch = nullptr;
        QString text;
    };
    std::vector<Row> rows;
    const QList<QLabel *> labels = planets->fraLegend->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    for (QLabel *swatch : labels) {
        if (swatch->frameShape() != QFrame::Box) continue;
        // The text beside the swatch, on its line.
        for (QLabel *text : labels)
            if (text != swatch && text->frameShape() != QFrame::Box && text->x() > swatch->x() &&
                std::abs(text->geometry().center().y() - swatch->geometry().center().y()) <= 4)
                rows.push_back({swatch, text->text()});
    }
    ASSERT_EQ(rows.size(), 5u) << "one text beside each of the five swatches";

    const QRegularExpression band(QStringLiteral("^(\\d+)〜(\\d+)°$"));
    double covered = 0;  // the bands' upper edges run on from 0 to 90 without gaps
    std::sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.swatch->y() < b.swatch->y(); });
    for (const Row &r : rows) {
        SCOPED_TRACE(r.text.toStdString());
        const QImage shown = r.swatch->grab().toImage();
        const QRgb colour = shown.pixel(shown.width() / 2, shown.height() / 2);
        std::vector<double> angles;
        const QRegularExpressionMatch m = band.match(r.text);
        if (m.hasMatch()) {
            const double lo = m.captured(1).toDouble(), hi = m.captured(2).toDouble();
            EXPECT_EQ(lo, covered);
            covered = hi;
            angles = {lo + 0.01, (lo + hi) / 2, hi};
        } else {
            EXPECT_EQ(r.text, QStringLiteral("夜側"));
            EXPECT_EQ(covered, 90) << "the night side follows the last band";
            angles = {90.01, 135, 180};
        }
        for (double a : angles) EXPECT_EQ(colour, Pal(ShadeColorForAngle(a))) << "at " << a << "°";
    }
}

TEST_F(ViewsTest, LongNamesInTheViewFromABodyAreShortenedWithTheirToolTip)
{
    frmAView *view = frmAView::get();
    pair_body[1] = 3;
    pair_body[2] = 9;
    const QString name = QStringLiteral("とても長い名前の小惑星とても長い名前の小惑星ああ");  // 24 characters
    view->optViewPoint[0]->setText(QStringLiteral("地球"));
    view->optViewPoint[1]->setText(name);
    view_angle_deg = 60;
    view_azimuth_deg = 0;  // right of the centre
    view->DisplayRules(1);
    EXPECT_EQ(view->lblP->text(), name) << "the caption itself is whole";
    EXPECT_EQ(view->lblP->toolTip(), name);
    EXPECT_TRUE(InsidePicture(view->lblP, view->picAView));
    EXPECT_EQ(view->optViewPoint[1]->toolTip(), name);
    EXPECT_TRUE(view->optViewPoint[0]->toolTip().isEmpty());

    // A short name keeps its natural size and no tool tip.
    view->optViewPoint[1]->setText(QStringLiteral("火星"));
    view->DisplayRules(1);
    EXPECT_TRUE(view->lblP->toolTip().isEmpty());
    EXPECT_TRUE(view->optViewPoint[1]->toolTip().isEmpty());
    EXPECT_LT(view->lblP->width(), 60);
}

TEST_F(ViewsTest, BodyPictureIsShownLargeAndScaledToFit)
{
    TempWorkDir work;
    QDir().mkpath(work.file(QStringLiteral("images")));
    QImage small(40, 40, QImage::Format_RGB32);
    small.fill(QColor(0, 200, 0));
    ASSERT_TRUE(small.save(work.file(QStringLiteral("images/4.jpg")), "JPG"));
    rotation_body = 4;
    frmPlanets::get()->picPlanets_Click();
    frmImage *popup = frmImage::get();
    const QImage &img = popup->picImage->image();
    EXPECT_GE(std::min(img.width(), img.height()), 320);
    for (QPoint p :
         {QPoint(5, 5), QPoint(img.width() - 6, img.height() - 6), QPoint(img.width() / 2, img.height() / 2)}) {
        const QColor c = img.pixelColor(p);
        EXPECT_TRUE(c.green() > 180 && c.red() < 20 && c.blue() < 20) << p.x() << "," << p.y();
    }
    // The name line sits under the picture, inside the window.
    EXPECT_GE(popup->lblImage->y(), popup->picImage->geometry().bottom());
    EXPECT_LE(popup->lblImage->geometry().bottom(), popup->height());
}

}  // namespace

namespace {

// A click in the middle of a control, on whatever widget lies under that
// point of its window.
void ClickMiddle(QWidget *control)
{
    QWidget *window = control->window();
    const QPoint at = control->mapTo(window, control->rect().center());
    QWidget *under = window->childAt(at);
    ASSERT_NE(under, nullptr);
    QTest::mouseClick(under, Qt::LeftButton, Qt::NoModifier, under->mapFrom(window, at));
}

TEST_F(ViewsTest, GlobeLegendShowsOnlyWhileTheGlobeIsShaded)
{
    frmTrace *trace = frmTrace::get();
    trace->show();
    frmPlanets *planets = frmPlanets::get();
    planets->show();
    ASSERT_FALSE(trace->chkShade->isChecked());
    EXPECT_FALSE(planets->fraLegend->isVisible());

    ClickMiddle(trace->chkShade);
    ASSERT_TRUE(trace->chkShade->isChecked());
    EXPECT_TRUE(planets->fraLegend->isVisible());

    // A globe window opened while shading is on shows the legend at once.
    frmPlanets::unload();
    FlushEvents();
    planets = frmPlanets::get();
    planets->show();
    EXPECT_TRUE(planets->fraLegend->isVisible());

    ClickMiddle(trace->chkShade);
    ASSERT_FALSE(trace->chkShade->isChecked());
    EXPECT_FALSE(planets->fraLegend->isVisible());
}

}  // namespace
