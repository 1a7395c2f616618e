/*
 * Builds a throw-away application folder on disk by copying the sample installation's pictures
 * into it, then lets a test add empty files or folders or spoil those pictures. Writing and
 * deleting happen below the temporary directory; the sample itself is just read.
 */
#include "support/test_installation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tarbo::test {

TestInstallation::TestInstallation()
{
    const QDir sample(sampleInstallation() + QStringLiteral("/Imagenes"));
    addFolder(QStringLiteral("/Imagenes"));
    for (const QString& name : sample.entryList(QDir::Files))
        QFile::copy(sample.filePath(name), path(QStringLiteral("/Imagenes/") + name));
}

void TestInstallation::addFile(const QString& relativePath) const
{
    // The two parts are joined as they stand, so the relative path has to begin with a slash.
    const QString file = path(relativePath);
    QDir().mkpath(QFileInfo(file).path());
    QFile(file).open(QIODevice::WriteOnly);
}

void TestInstallation::addFolder(const QString& relativePath) const
{
    QDir().mkpath(path(relativePath));
}

void TestInstallation::spoilPictures(bool leaveEmptyFiles) const
{
    QDir pictures(path(QStringLiteral("/Imagenes")));
    // The names are taken before the folder goes, since afterwards there would be nothing left to
    // list.
    const QStringList names = pictures.entryList(QDir::Files);
    pictures.removeRecursively();
    if (!leaveEmptyFiles)
        return;
    for (const QString& name : names)
        addFile(QStringLiteral("/Imagenes/") + name);
}

QString sampleInstallation()
{
    return QStringLiteral(TARBO_SAMPLE_INSTALLATION);
}

} // namespace tarbo::test
