#include "ui/background.h"

BackgroundText::BackgroundText(QObject *parent) : QObject(parent)
{
    connect(&m_work.watcher(), &QFutureWatcher<QString>::finished, this, [this] {
        const QFuture<QString> future = m_work.watcher().future();
        if (future.isCanceled() || future.resultCount() == 0) return;
        emit ready(future.result());
    });
}

BackgroundText::~BackgroundText() = default;

void BackgroundText::start(std::function<QString(const std::function<bool()> &stop)> work)
{
    // The watcher follows the newest job only: an older job's end is not
    // heard, and the older job is cancelled without being waited for.
    m_work.cancel();
    m_work.watcher().setFuture(StartWork([work = std::move(work)](QPromise<QString> &promise) {
        if (promise.isCanceled()) return;
        const QString text = work(StopOf(promise));
        if (!promise.isCanceled()) promise.addResult(text);
    }));
}

void BackgroundText::cancel()
{
    m_work.cancel();
    m_work.watcher().setFuture(QFuture<QString>());
}

bool BackgroundText::waitForDone(int msecs) { return WorkPool()->waitForDone(msecs); }
