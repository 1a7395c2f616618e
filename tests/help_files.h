#pragma once

#include "help/chm_help_viewer.h"
#include "help/help_desktop.h"
#include "support/case_failure.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QString>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>
#include <QWidget>
#include <QtEndian>

#include <algorithm>
#include <memory>
#include <vector>

namespace tarbo::test {

// A help file compiled for the tests by tests/help/make_fixtures.sh.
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

// The desktop as the help window sees it, keeping what it was asked to do.
class RecordingHelpDesktop : public HelpDesktop {
public:
    void openExternalLink(const QUrl& link) override { opened.append(link); }
    void printPage(const QTextDocument& page, QWidget*) override { printed.emplace_back(page.clone()); }

    QList<QUrl> opened;
    std::vector<std::unique_ptr<QTextDocument>> printed;
};

// The help window's settings in a folder for tests (never the user's own), emptied: each test starts from
// a window that remembers nothing.
inline void forgetHelpSettings()
{
    QStandardPaths::setTestModeEnabled(true);
    QSettings(QSettings::UserScope, QStringLiteral("tarbo"), QStringLiteral("ayuda")).clear();
}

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

// A help viewer on an application folder of its own, with a desktop that records what it is asked, and the
// window that the viewer shows. The help window's settings start empty.
struct HelpViewerFixture {
    HelpViewerFixture()
    {
        forgetHelpSettings();
        start(folder.folder());
    }

    // A viewer anew, as when the program starts again, on an application folder.
    void start(const QString& applicationFolder)
    {
        viewer.reset();
        window = nullptr;
        viewer = std::make_unique<ChmHelpViewer>(applicationFolder, desktop);
    }

    // Has the viewer show its help file, put in the folder first unless it is null; the window shown.
    QWidget* show(const QByteArray& file = {})
    {
        if (!file.isNull())
            folder.put(file);
        viewer->showHelp(nullptr, QStringLiteral("TARBO.chm"));
        const QList<QWidget*> windows = helpWindows();
        window = windows.size() == 1 ? windows.first() : nullptr;
        return window;
    }

    HelpFolder folder;
    RecordingHelpDesktop desktop;
    std::unique_ptr<ChmHelpViewer> viewer;
    QWidget* window = nullptr;
};

} // namespace tarbo::test
