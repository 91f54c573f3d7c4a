// Background work, one shape for all of it: a function taking a
// QPromise<T>& (it reports progress, adds each result as it is found and
// asks isCanceled() inside its loops) started on one shared QThreadPool,
// and one QFutureWatcher per piece of work whose owner cancels it and
// waits for it when the owner goes (WorkWatch).
//
// What runs where is told in the README ("Threads").
#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <functional>
#include <utility>

// The pool every background computation of the program runs on: one thread
// per core and one more, so that a short job (the forecast) is not kept
// waiting behind a long one that occupies every core (a catalogue search).
// Owned by the application object when there is one, so that its threads
// are waited for before the program's statics go.
QThreadPool *WorkPool();

// How many threads a computation that spreads itself over the pool may use:
// one per core.
int WorkThreads();

// Starts work(promise, args...) on the pool; its future.
template <class Work, class... Args>
auto StartWork(Work &&work, Args &&...args)
{
    return QtConcurrent::run(WorkPool(), std::forward<Work>(work), std::forward<Args>(args)...);
}

// The owner's handle on one piece of background work of result type T:
// starting a new piece cancels the one before and waits for it, and the
// work is cancelled and waited for when the handle goes. watcher()
// delivers progress, results and the end on the owner's thread; a signal
// of a piece that was replaced may still arrive after start() (queued
// before it), so its receiver checks that the piece it expects is the one
// that ended.
template <class T>
class WorkWatch {
public:
    WorkWatch() = default;
    WorkWatch(const WorkWatch &) = delete;
    WorkWatch &operator=(const WorkWatch &) = delete;
    ~WorkWatch() { stop(); }

    QFutureWatcher<T> &watcher() { return watcher_; }
    const QFutureWatcher<T> &watcher() const { return watcher_; }

    template <class Work, class... Args>
    void start(Work &&work, Args &&...args)
    {
        stop();
        watcher_.setFuture(StartWork(std::forward<Work>(work), std::forward<Args>(args)...));
    }
    // Asks the work to stop; its end is still heard.
    void cancel() { watcher_.future().cancel(); }
    // Cancels the work and waits until it has returned.
    void stop()
    {
        QFuture<T> f = watcher_.future();
        f.cancel();
        f.waitForFinished();
    }
    // Work started and not yet finished.
    bool running() const { return watcher_.isRunning(); }

private:
    QFutureWatcher<T> watcher_;
};

// A promise's "stop now?" for the searches of core/, which take a plain
// function: true once the promise's future is cancelled.
template <class T>
std::function<bool()> StopOf(QPromise<T> &promise)
{
    return [&promise] { return promise.isCanceled(); };
}
