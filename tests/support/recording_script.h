#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tarbo::test {

// What a recording script saw of one of its runs.
struct RecordedRun {
    qint64 parent = 0; // the process that started it
    QString workingFolder; // resolved, without symbolic links
    QString program; // the path it was run by
    QStringList arguments;
};

// A shell script with the execute bit that, each time it runs, appends what
// it was run with to a record file. It runs nothing else.
class RecordingScript {
public:
    // Writes the script at `path`, recording into `record`.
    RecordingScript(const QString& path, const QString& record);

    QString path() const { return path_; }
    QList<RecordedRun> runs() const;

private:
    QString path_;
    QString record_;
};

// Every run written into a record file so far, in the order they ended.
QList<RecordedRun> recordedRuns(const QString& record);

// A file with the execute bit that is no program for this system (a Windows
// program, for instance): the system refuses to run it.
void writeForeignProgram(const QString& path);

// The processes whose parent is this process.
QList<qint64> childrenOfThisProcess();

} // namespace tarbo::test
