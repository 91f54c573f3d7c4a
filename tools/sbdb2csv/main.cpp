// sbdb2csv: converts answers of the JPL Small-Body Database query API (JSON)
// into the element catalogue ast_com.csv, the bodies of all inputs in the
// order given.
//
// Usage: sbdb2csv [--skip-incomplete] -o <ast_com.csv> <input.json>...
//   --skip-incomplete  leave out bodies whose required values are null
//                      (and list them) instead of refusing the input
// Bodies that the element editor would refuse (open orbits: no semi-major
// axis or period) are always left out; the output says how many and why.
// The output is written atomically and only when every input converted.
#include "tools/common/sbdb_convert.h"
#include "core/fieldio.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    bool skipIncomplete = false;
    QString output;
    QStringList inputs;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--skip-incomplete"))
            skipIncomplete = true;
        else if (args[i] == QLatin1String("-o") && i + 1 < args.size())
            output = args[++i];
        else
            inputs << args[i];
    }
    if (output.isEmpty() || inputs.isEmpty()) {
        std::fprintf(stderr, "usage: sbdb2csv [--skip-incomplete] -o <ast_com.csv> <input.json>...\n");
        return 2;
    }
    SbdbRecords records;
    for (const QString &path : inputs) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "sbdb2csv: %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
            return 1;
        }
        QString error;
        const qsizetype before = records.lines.size();
        if (!SbdbToRecords(file.readAll(), records, error, skipIncomplete)) {
            std::fprintf(stderr, "sbdb2csv: %s: %s\n", qPrintable(path), error.toUtf8().constData());
            return 1;
        }
        std::printf("%s: %lld bodies\n", qPrintable(path), qlonglong(records.lines.size() - before));
    }
    for (const QString &s : records.skipped) std::printf("skipped: %s\n", s.toUtf8().constData());
    if (const QString summary = LeftOutSummary(records); !summary.isEmpty())
        std::printf("left out: %s\n", summary.toUtf8().constData());

    const QByteArray bytes = CatalogueBytes(records.lines);
    QString reason;
    if (!WriteFileAtomically(output, bytes, reason)) {
        std::fprintf(stderr, "sbdb2csv: %s: %s\n", qPrintable(output), reason.toUtf8().constData());
        return 1;
    }
    std::printf("%s: %lld bodies written\n", qPrintable(output), qlonglong(records.lines.size()));
    return 0;
}
