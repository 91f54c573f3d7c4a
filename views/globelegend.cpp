/*
 * Builds the legend box beside the rotating globe: five rows, each a palette-coloured swatch with
 * its angle range or the night label, then a hidden note about the night side below them. After
 * construction only setSunDirection changes the box, showing or hiding that note on each call
 * through VisibleFaceIsNight.
 */
#include "views/globelegend.h"

#include "ui/controls.h"
#include "ui/palette.h"

// Only the sign of z decides, so a zero vector or a Sun exactly side-on (z = 0) counts as day.
bool VisibleFaceIsNight(const Vec3 &sun_dir_view) { return sun_dir_view.z < 0; }

GlobeLegend::GlobeLegend(QWidget *parent) : QGroupBox(QStringLiteral("太陽光の角度"), parent)
{
    setObjectName(QStringLiteral("fraLegend"));
    setToolTip(QStringLiteral("面の向きと太陽光の方向との角度（陰影表示のとき）"));
    // The bands of the globe's shading, from the sunniest to the night side.
    struct Band {
        int colour;
        const char *text;
    };
    static const Band bands[] = {
        {12, "0〜30°"}, {14, "30〜60°"}, {11, "60〜75°"}, {9, "75〜90°"}, {1, "夜側"},
    };
    // Rows are 22 pixels apart, at y 22, 44, 66, 88 and 110, so the loop leaves y at 132 and the
    // note starts at 136.
    int y = 22;
    for (const Band &b : bands) {
        QLabel *swatch = new QLabel(this);
        swatch->setGeometry(8, y + 3, 14, 12);
        swatch->setFrameShape(QFrame::Box);
        SetBackColor(swatch, PaletteColor(b.colour));
        QLabel *text = new QLabel(QString::fromUtf8(b.text), this);
        text->setGeometry(28, y, 80, 18);
        y += 22;
    }
    lblNight = new QLabel(QStringLiteral("見えている面は夜側です（太陽は球の向こう側）"), this);
    lblNight->setObjectName(QStringLiteral("lblNight"));
    lblNight->setWordWrap(true);
    lblNight->setGeometry(6, y + 4, 102, 60);
    lblNight->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetForeColor(lblNight, QColor(0, 0, 160));
    lblNight->hide();
}

// Takes the Sun's direction already turned into the view frame; the rotation view's tick passes it
// once per second.
void GlobeLegend::setSunDirection(const Vec3 &sun_dir_view) { lblNight->setVisible(VisibleFaceIsNight(sun_dir_view)); }
