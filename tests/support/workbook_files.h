#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

namespace tarbo::test {

// An application folder, a user's data folder and a folder outside both,
// throw-away, with an empty file at each path a test names. In a test's
// text, {app}, {user} and {outside} stand for the three folders.
struct WorkbookFiles {
    explicit WorkbookFiles(const QStringList& files)
    {
        for (const QString& file : files) {
            const QString path = fill(file);
            QDir().mkpath(QFileInfo(path).path());
            QFile(path).open(QIODevice::WriteOnly);
        }
    }

    QString fill(QString text) const
    {
        return text.replace(QStringLiteral("{app}"), app.path())
            .replace(QStringLiteral("{user}"), user.path())
            .replace(QStringLiteral("{outside}"), outside.path());
    }

    QTemporaryDir app;
    QTemporaryDir user;
    QTemporaryDir outside;
};

} // namespace tarbo::test
