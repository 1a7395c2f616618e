#pragma once

#include <QString>
#include <QTemporaryDir>

namespace tarbo::test {

// A throw-away application folder with the sample installation's pictures.
class TestInstallation {
public:
    TestInstallation();

    QString folder() const { return dir_.path(); }
    QString path(const QString& relativePath) const { return dir_.path() + relativePath; }
    // Creates an empty file (and its folders) at a relative path.
    void addFile(const QString& relativePath) const;
    void addFolder(const QString& relativePath) const;
    // Takes the pictures away, or leaves empty files in their place.
    void spoilPictures(bool leaveEmptyFiles) const;

private:
    QTemporaryDir dir_;
};

// The sample installation laid out by the build.
QString sampleInstallation();

} // namespace tarbo::test
