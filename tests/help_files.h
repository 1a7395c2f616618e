#pragma once

#include "help/chm_help_viewer.h"
#include "help/help_desktop.h"
#include "help_file_fixtures.h"

#include <QApplication>
#include <QByteArray>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QTextDocument>
#include <QUrl>
#include <QWidget>

#include <memory>
#include <vector>

namespace tarbo::test {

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
