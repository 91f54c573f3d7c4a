// A text worked out away from the GUI thread, for a label that fills in
// when the answer arrives (the run's closest-approach forecast).
//
// The work runs on the program's shared pool (core/tasks.h). A job handed
// over replaces the one before it: the older one is cancelled (the work
// hears it through its stop function and ends early), and its answer is
// never delivered.
#pragma once

#include "core/tasks.h"

#include <QObject>
#include <QString>

#include <functional>

class BackgroundText : public QObject {
    Q_OBJECT
public:
    explicit BackgroundText(QObject *parent);
    ~BackgroundText() override;

    // Runs work on the pool; ready() follows on this object's thread with
    // its answer unless start() or cancel() came first. work must read
    // nothing that another thread changes meanwhile; it is given a stop
    // function to ask now and then.
    void start(std::function<QString(const std::function<bool()> &stop)> work);
    // Cancels the present job (its answer is not delivered).
    void cancel();

    // Waits at most msecs until the pool has ended every job handed over
    // (false if it has not). Answers then due are delivered with the next
    // processing of events.
    static bool waitForDone(int msecs);

signals:
    void ready(const QString &text);

private:
    WorkWatch<QString> m_work;
};
