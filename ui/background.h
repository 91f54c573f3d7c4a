// A text worked out away from the GUI thread, for a label that fills in
// when the answer arrives (the run's closest-approach forecast).
//
// One background thread serves every BackgroundText, one job at a time. A
// job handed over replaces the one before it: the older answer is never
// delivered, and an older job that has not begun yet is not run at all.
#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QString>

#include <functional>

class BackgroundText : public QObject {
    Q_OBJECT
public:
    explicit BackgroundText(QObject *parent);
    ~BackgroundText() override;

    // Runs work on the background thread; ready() follows on this object's
    // thread with its answer unless start() or cancel() came first. work
    // must read nothing that another thread changes meanwhile.
    void start(std::function<QString()> work);
    // Forgets the present job (its answer is not delivered).
    void cancel();

    // Waits at most msecs until the background thread has ended every job
    // handed over (false if it has not). Answers then due are delivered
    // with the next processing of events.
    static bool waitForDone(int msecs);

signals:
    void ready(const QString &text);

private:
    QFutureWatcher<QString> m_watcher;
};
