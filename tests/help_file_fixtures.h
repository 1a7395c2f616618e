#pragma once

// Help files for the tests, on Qt Core alone: the files compiled for them, a
// folder to put one in, and damaged copies.

#include "support/case_failure.h"

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QString>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>

namespace tarbo::test {

// A help file of tests/help: compiled for the tests by make_fixtures.sh, or kept there as it is, as a
// file that once broke a reader.
inline QByteArray helpFixture(const QString& name)
{
    QFile file(QStringLiteral(TARBO_SOURCE_DIR "/tests/help/") + name);
    if (!file.open(QIODevice::ReadOnly))
        failCase(QStringLiteral("no help fixture ") + name);
    return file.readAll();
}

// An application folder holding one help file, under the name the program asks for.
class HelpFolder {
public:
    explicit HelpFolder(const QByteArray& contents = {})
    {
        if (!contents.isNull())
            put(contents);
    }
    QString folder() const { return dir_.path(); }
    QString helpPath() const { return dir_.filePath(QStringLiteral("TARBO.chm")); }
    void put(const QByteArray& contents) const
    {
        QFile file(helpPath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(contents) != contents.size())
            failCase(QStringLiteral("cannot write ") + helpPath());
    }

private:
    QTemporaryDir dir_;
};

// The bytes of a help file with a few of them spoilt, as a damaged disk or download would leave it.
inline QByteArray fuzzed(const QByteArray& sound, QRandomGenerator& random)
{
    QByteArray file = sound;
    const int kind = random.bounded(10);
    if (kind < 6) {
        for (int i = random.bounded(1, 9); i > 0; --i)
            file[random.bounded(file.size())] = static_cast<char>(random.bounded(256));
    } else if (kind < 8) {
        // A header or directory field set to an extreme value.
        static const quint32 extremes[] = {0xffffffffu, 0u, 0x7fffffffu, 0x80000000u};
        const qsizetype at = random.bounded(std::min<qsizetype>(file.size(), 0x2000) - 4) & ~3;
        qToLittleEndian<quint32>(extremes[random.bounded(4)], file.data() + at);
    } else {
        file.truncate(random.bounded(file.size()));
    }
    return file;
}

} // namespace tarbo::test
