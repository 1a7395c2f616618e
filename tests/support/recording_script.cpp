/*
 * Writes small shell scripts that stand in for programs and note each of their runs in a record
 * file, and reads that file back into a list of runs. Script and reader share one format, a block
 * of lines ended by an empty line, so a change to either needs the same change in the other. Also
 * here are a file made to look like a foreign program and a lookup of this process's children.
 */
#include "support/recording_script.h"

#include "support/case_failure.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace tarbo::test {

namespace {

void writeExecutable(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        failCase(QStringLiteral("cannot write ") + path);
    file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeUser);
}

} // namespace

// The run is written with a single append, so that runs at the same time do
// not mix their lines: parent, folder, program, then one argument a line in
// brackets, so that an empty one shows.
RecordingScript::RecordingScript(const QString& path, const QString& record) : path_(path), record_(record)
{
    // The path goes between single quotes in the script, and a quote inside it would end that
    // string early. No script is written in this case.
    if (record.contains(QLatin1Char('\''))) {
        failCase(QStringLiteral("a record path cannot hold a single quote: ") + record);
        return;
    }
    writeExecutable(path, "#!/bin/sh\n"
                          "run=\"$PPID\n$(pwd -P)\n$0\"\n"
                          "for argument in \"$@\"; do run=\"$run\n[$argument]\"; done\n"
                          "printf '%s\\n\\n' \"$run\" >> '"
                              + QFile::encodeName(record) + "'\n");
}

QList<RecordedRun> RecordingScript::runs() const
{
    return recordedRuns(record_);
}

QList<RecordedRun> recordedRuns(const QString& record)
{
    QFile file(record);
    // No record file yet means no run yet, so this is an empty list and not a failure.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<RecordedRun> runs;
    for (const QString& block :
         QString::fromLocal8Bit(file.readAll()).split(QStringLiteral("\n\n"), Qt::SkipEmptyParts)) {
        const QStringList lines = block.split(QLatin1Char('\n'));
        if (lines.size() < 3) {
            failCase(QStringLiteral("a run recorded in part: ") + block);
            continue;
        }
        QStringList arguments;
        // Takes off the brackets: "[a]" gives "a", and "[]" gives an empty argument.
        for (const QString& argument : lines.mid(3))
            arguments.append(argument.mid(1, argument.size() - 2));
        runs.append({lines[0].toLongLong(), lines[1], lines[2], arguments});
    }
    return runs;
}

void writeForeignProgram(const QString& path)
{
    // The explicit length of 8 keeps the zero bytes; as a plain C string the content would stop at
    // the first of them.
    writeExecutable(path, QByteArray("MZ\x90\0\3\0\0\0", 8) + QByteArray(120, '\0'));
}

QList<qint64> childrenOfThisProcess()
{
    const qint64 self = QCoreApplication::applicationPid();
    QList<qint64> children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        // Entries that are not processes mostly have no such file, and a process can end after the
        // listing; both are passed over.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces, so read after its ')'.
        const QByteArray line = stat.readAll();
        // From "4211 (my prog) S 4200 ..." this leaves "S 4200 ...", so field 1 is the parent's
        // id. The last ')' is used because the name may contain one too.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1].toLongLong() == self)
            children.append(entry.toLongLong());
    }
    return children;
}

} // namespace tarbo::test
