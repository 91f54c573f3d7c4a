#include "core/tasks.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include <algorithm>

QThreadPool *WorkPool()
{
    static QPointer<QThreadPool> owned;
    if (QCoreApplication *app = QCoreApplication::instance()) {
        if (!owned || owned->parent() != app) {
            owned = new QThreadPool(app);
            owned->setMaxThreadCount(WorkThreads() + 1);
        }
        return owned;
    }
    // No application (a tool, a benchmark): a pool that lives as long as
    // the program and waits for its threads when the statics go.
    static QThreadPool lone;
    static const bool sized = (lone.setMaxThreadCount(WorkThreads() + 1), true);
    (void)sized;
    return &lone;
}

int WorkThreads() { return std::max(1, QThread::idealThreadCount()); }
