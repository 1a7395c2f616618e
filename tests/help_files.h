#pragma once

#include "help/help_desktop.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

namespace tarbo::test {

// A help file compiled for the tests by tests/help/make_fixtures.sh.
inline QByteArray helpFixture(const QString& name)
{
    QFile file(QStringLiteral(TARBO_SOURCE_DIR "/tests/help/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no help fixture %s", qPrintable(name));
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
            qFatal("cannot write %s", qPrintable(helpPath()));
    }

private:
    QTemporaryDir dir_;
};

// The desktop as the help window sees it, keeping what it was asked to do.
class RecordingHelpDesktop : public HelpDesktop {
public:
    void openExternalLink(const QUrl& link) override { opened.append(link); }

    QList<QUrl> opened;
};

// The help windows open, whoever made them.
inline QList<QWidget*> helpWindows()
{
    QList<QWidget*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("frmAyuda"))
            found.append(widget);
    }
    return found;
}

} // namespace tarbo::test
