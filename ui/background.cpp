#include "ui/background.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPromise>
#include <QThreadPool>

#include <memory>

namespace {

// The one background thread, owned by the application so that it is waited
// for before the program's statics go away.
QThreadPool *Pool()
{
    static QPointer<QThreadPool> pool;
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(1);
    }
    return pool;
}

}  // namespace

BackgroundText::BackgroundText(QObject *parent) : QObject(parent)
{
    connect(&m_watcher, &QFutureWatcher<QString>::finished, this, [this] {
        const QFuture<QString> future = m_watcher.future();
        if (future.isCanceled() || future.resultCount() == 0) return;
        emit ready(future.result());
    });
}

BackgroundText::~BackgroundText() { cancel(); }

void BackgroundText::start(std::function<QString()> work)
{
    cancel();
    auto promise = std::make_shared<QPromise<QString>>();
    promise->start();
    // The watcher follows the newest job only: an older job's end is not
    // heard.
    m_watcher.setFuture(promise->future());
    Pool()->start([promise, work = std::move(work)] {
        if (!promise->isCanceled()) promise->addResult(work());
        promise->finish();
    });
}

void BackgroundText::cancel()
{
    QFuture<QString> future = m_watcher.future();
    if (!future.isFinished()) future.cancel();
    m_watcher.setFuture(QFuture<QString>());
}

bool BackgroundText::waitForDone(int msecs) { return Pool()->waitForDone(msecs); }
