// Small helpers shared by the tests.
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <vector>

// A temporary working folder: the current directory is switched to it for
// the helper's lifetime and restored afterwards.
class TempWorkDir {
public:
    TempWorkDir();
    ~TempWorkDir();
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }
    // Writes bytes to a file in the folder.
    void write(const QString &name, const QByteArray &bytes) const;
    // Copies a shipped data file (from data/) into the folder.
    void copyData(const QString &name) const;

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

// One catalogue record for LoadCatalogue: its name and columns 1..11.
struct CatalogueRow {
    QString name;
    double values[12] = {};
};
// Writes the rows as the lines of an ast_com.csv (after two header lines)
// and loads them through the catalogue reader; false if it refuses them.
bool LoadCatalogue(const std::vector<CatalogueRow> &rows);

// Processes pending events and deferred deletions (closed windows).
void FlushEvents();
