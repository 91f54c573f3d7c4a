// The splash countdown and the download prompt.
#include "startup/frmLogo.h"
#include "startup/frmTLEDL.h"
#include "sim/choices.h"

#include "core/numfmt.h"
#include "core/state.h"
#include "sim/frmTrace.h"
#include "startup/Start.h"
#include "ui/palette.h"
#include "ui/services.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QStringList>

void frmLogo::StartCountdown()
{
    splash_ticks = 0;
    lblLogo->setText(QStringLiteral("Plavoria ") + integer_text(AppMajor()) + QLatin1Char('.') +
                     integer_text(AppMinor()));
    tmrLogo->start();
    // Centred on the screen it will appear on.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    frmLogo::showForm();
}

void frmLogo::tmrLogo_Timer()
{
    ++splash_ticks;
    const int n = splash_ticks;
    if (n > 9) {
        // The tenth second: the update information has had its time.
        EndCountdown();
        return;
    }
    if (n == 5)
        shaCDWN->moveTo(40, 160);
    else
        shaCDWN->moveTo(shaCDWN->left() + 98.5, shaCDWN->top());
    if (n == 9) {
        // The last second: the block turns solid red.
        shaCDWN->setFillColor(PaletteColor(12));
        shaCDWN->setFillSolid(true);
    }
}

void frmLogo::EndCountdown()
{
    // Only once: the splash is on its way out after the first call.
    if (m_ended) return;
    m_ended = true;
    tmrLogo->stop();
    frmLogo::unload();
    int16_t result = 0;
    verchk(1, AppTitle(), result);
    if (result == 1) {
        frmTLEDL::showForm();
    } else {
        frmTrace::showForm();
        ShowRememberedWindows();
    }
}

bool frmLogo::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && (watched == picLogo || watched == lblLogo)) {
        mouseReleaseEvent(static_cast<QMouseEvent *>(event));
        return true;
    }
    return FormWindow::eventFilter(watched, event);
}

void frmLogo::showEvent(QShowEvent *event)
{
    FormWindow::showEvent(event);
    // The keys should reach the splash without a click first.
    activateWindow();
    setFocus(Qt::ActiveWindowFocusReason);
}

void frmLogo::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        EndCountdown();
        return;
    default:
        FormWindow::keyPressEvent(event);
    }
}

void frmLogo::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        EndCountdown();
        return;
    }
    FormWindow::mouseReleaseEvent(event);
}

void frmTLEDL::Form_Load()
{
    const QStringList lines = {
        QStringLiteral("更新された軌道要素ﾃﾞｰﾀがあります。"),
        QStringLiteral("ﾀﾞｳﾝﾛｰﾄﾞしますか？"),
        QStringLiteral("ﾀﾞｳﾝﾛｰﾄﾞする場合は、一旦ﾌﾟﾛｸﾞﾗﾑが終了します。"),
        QStringLiteral("ﾀﾞｳﾝﾛｰﾄﾞの完了後、ﾌﾟﾛｸﾞﾗﾑが再起動されます。"),
        QStringLiteral("【注】ﾀﾞｳﾝﾛｰﾄﾞする場合は、"),
        QStringLiteral(" ｢Microsoft .NET Framework 4 (Client Profile)｣"),
        QStringLiteral("の実装が必要です。"),
    };
    lblComment->setText(lines.join(QStringLiteral("\r\n")));
}

void frmTLEDL::cmdYes_Click()
{
    // The download tool restarts this program by its file name when done.
    if (LaunchCommand(QStringLiteral("ELEMFETCH"), {AppExeName()}, WindowStyle::Minimized)) {
        EndProgram(0);
        return;
    }
    // Without the tool there is nothing to wait for: go on with the old data.
    MsgBox(QStringLiteral("軌道要素ﾀﾞｳﾝﾛｰﾄﾞﾂｰﾙ ELEMFETCH を起動できません。\r\n"
                          "現在の軌道要素ﾃﾞｰﾀで続行します。"),
           MB_ERROR, QStringLiteral("error"));
    cmdNo_Click();
}

void frmTLEDL::cmdNo_Click()
{
    frmTLEDL::unload();
    frmTrace::showForm();
    ShowRememberedWindows();
}

void frmTLEDL::unloadSelf() { cmdNo_Click(); }
