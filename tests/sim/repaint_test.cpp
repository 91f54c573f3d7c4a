// A tick repaints only what it changed: the region each orbit picture is
// asked to repaint lies within the places its markers, names and lines left
// and took and the image pixels its dots changed, and what the window then
// shows equals the picture drawn afresh.
#include "simfixture.h"

#include "sim/frmMVEM.h"
#include "sim/frmTrace.h"
#include "testutil.h"

#include <QPaintEvent>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Collects the regions a widget is asked to paint.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget *w) : m_widget(w) { w->installEventFilter(this); }
    ~PaintRecorder() override { m_widget->removeEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent *>(event)->region();
        return false;
    }

private:
    QWidget *m_widget;
};

// What a picture's overlay controls look like: place, whether shown, and a
// line's end points.
struct Overlay {
    QRect place;
    bool shown;
    QLineF line;
    bool operator==(const Overlay &o) const { return place == o.place && shown == o.shown && line == o.line; }
};

std::vector<Overlay> OverlaysOf(PictureBox *picture)
{
    std::vector<Overlay> all;
    for (QWidget *c : picture->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        const auto *line = qobject_cast<LineCtl *>(c);
        all.push_back({c->geometry(), c->isVisibleTo(picture),
                       line ? QLineF(line->x1(), line->y1(), line->x2(), line->y2()) : QLineF()});
    }
    return all;
}

// The picture before a tick, to tell afterwards what the tick changed.
struct Before {
    explicit Before(PictureBox *p) : picture(p), image(p->image().copy()), overlays(OverlaysOf(p)) {}

    // Everything the tick changed, in the picture widget's coordinates:
    // the old and new places of every overlay that moved, appeared, vanished
    // or was redrawn, and the picture pixels of every image pixel changed.
    QRegion changed() const
    {
        QRegion region;
        const std::vector<Overlay> now = OverlaysOf(picture);
        for (size_t i = 0; i < now.size(); ++i) {
            if (now[i] == overlays[i]) continue;
            if (overlays[i].shown) region += overlays[i].place;
            if (now[i].shown) region += now[i].place;
        }
        const QImage after = picture->image();
        if (after.size() != image.size()) return region + picture->rect();
        const qreal r = after.devicePixelRatio();
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                if (after.pixel(x, y) != image.pixel(x, y))
                    region +=
                        QRectF(x / r + PictureBox::kBorder, y / r + PictureBox::kBorder, 1 / r, 1 / r).toAlignedRect();
        return region;
    }

    PictureBox *picture;
    QImage image;
    std::vector<Overlay> overlays;
};

// What the window shows of the picture (its backing store, as last painted)
// and the picture drawn afresh, overlays included.
QImage Shown(PictureBox *picture)
{
    QWidget *window = picture->window();
    const QPoint at = picture->mapTo(window, QPoint(0, 0));
    return window->screen()
        ->grabWindow(window->winId(), at.x(), at.y(), picture->width(), picture->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}
QImage Fresh(PictureBox *picture) { return picture->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// Where two pictures differ: empty when they are alike.
std::string Difference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return "sizes " + std::to_string(a.width()) + "x" + std::to_string(a.height()) + " and " +
            std::to_string(b.width()) + "x" + std::to_string(b.height());
    QRect box;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) ++n, box |= QRect(x, y, 1, 1);
    if (n == 0) return {};
    return std::to_string(n) + " pixels differ within " + std::to_string(box.width()) + "x" +
        std::to_string(box.height()) + " at " + std::to_string(box.x()) + "," + std::to_string(box.y());
}

// Processes events until the pictures have painted all that was asked of
// them (showing and laying out a window takes more than one round).
void Settle(std::initializer_list<PictureBox *> pictures)
{
    for (int round = 0; round < 20; ++round) {
        std::vector<std::unique_ptr<PaintRecorder>> recorders;
        for (PictureBox *p : pictures) recorders.push_back(std::make_unique<PaintRecorder>(p));
        FlushEvents();
        bool painted = false;
        for (const auto &r : recorders) painted |= !r->painted.isEmpty();
        if (!painted) return;
    }
}

TEST_F(SimTest, ATickRepaintsOnlyWhatItChangedAndShowsWhatAFullRedrawShows)
{
    frmMVEM *m = frmMVEM::get();
    // The run's timer is held, so that only the ticks below move anything;
    // pausing is the button's own doing.
    auto pause = [&] {
        t->tmrTrace->start();
        t->cmdWait_Click();
        ASSERT_EQ(t->cmdWait->text(), QStringLiteral("resume"));
    };
    struct Case {
        const char *name;
        bool traces;
        std::function<void()> before;  // after the start and a few ticks
        std::function<void()> tick;
        bool wholeAllowed;  // the tick may repaint everything (a new picture)
    };
    const Case cases[] = {
        {"traces on", true, [] {}, [&] { t->tmrTrace_Timer(); }, false},
        {"traces off", false, [] {}, [&] { t->tmrTrace_Timer(); }, false},
        {"names off", true, [&] { t->chkP->setChecked(false); }, [&] { t->tmrTrace_Timer(); }, false},
        {"paused, a step forward", true, [&] { pause(); }, [&] { t->StepTick(1); }, false},
        {"paused, a step back", false, [&] { pause(); }, [&] { t->StepTick(-1); }, false},
        {"resized, the ticks after", true,
         [&] {
             t->resize(frmTrace::kDesignedWidth + 150, frmTrace::kDesignedHeight + 150);
             Settle({t->picTrace, m->picMVEM});
             t->tmrTrace_Timer();
         },
         [&] { t->tmrTrace_Timer(); }, false},
        {"resizing", true, [] {}, [&] { t->resize(frmTrace::kDesignedWidth + 60, frmTrace::kDesignedHeight + 60); },
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        t->resize(frmTrace::kDesignedWidth, frmTrace::kDesignedHeight);
        t->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(t));
        t->chkMVEM->setChecked(true);
        t->chkP->setChecked(true);
        Choose({1, 2, 3, 4, 5}, {3, 4});
        StartRun(6, c.traces);
        t->tmrTrace->stop();
        ASSERT_TRUE(m->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m));
        for (int n = 0; n < 5; ++n) t->tmrTrace_Timer();
        c.before();
        Settle({t->picTrace, m->picMVEM});

        const Before main(t->picTrace), inner(m->picMVEM);
        PaintRecorder mainPaint(t->picTrace), innerPaint(m->picMVEM);
        c.tick();
        FlushEvents();
        ASSERT_FALSE(main.changed().isEmpty()) << "the tick changed nothing";
        for (const auto &[before, recorder] : {std::pair(&main, &mainPaint), std::pair(&inner, &innerPaint)}) {
            PictureBox *picture = before->picture;
            SCOPED_TRACE(picture->objectName().toStdString());
            const QRegion beyond = recorder->painted - before->changed();
            if (!c.wholeAllowed) {
                EXPECT_TRUE(beyond.isEmpty())
                    << "painted " << beyond.boundingRect().width() << "x" << beyond.boundingRect().height() << " at "
                    << beyond.boundingRect().x() << "," << beyond.boundingRect().y() << " in " << beyond.rectCount()
                    << " rectangles beyond what changed";
            }
            EXPECT_EQ(Difference(Shown(picture), Fresh(picture)), "");
        }
        t->cmdStop_Click();
    }
}

}  // namespace
