/*
 * Opens help files in a single window, made at the first request and kept for later ones.
 */
#include "help/chm_help_viewer.h"

#include "accessibility/focus_return.h"
#include "help/help_window.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace tarbo {

ChmHelpViewer::ChmHelpViewer(QString applicationFolder, HelpDesktop& desktop)
    : applicationFolder_(std::move(applicationFolder)), desktop_(desktop)
{
}

ChmHelpViewer::~ChmHelpViewer() = default;

void ChmHelpViewer::showHelp(QWidget* owner, const QString& fileName)
{
    if (!window_) {
        window_ = std::make_unique<HelpWindow>(desktop_);
        // Done once, with the window's creation, not at each request.
        returnFocusOnHide(window_.get());
    }
    if (owner)
        window_->setWindowIcon(owner->windowIcon());
    // Whatever folder a name might carry, help files are read from the application folder only.
    const QString name = QFileInfo(QString(fileName).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    // Only the last part of the name is used: "docs\a.chm" opens a.chm.
    window_->showFile(QDir(applicationFolder_).filePath(name));
    // Clears the minimized flag alone, so a maximized window stays maximized.
    window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    bringForward(window_.get());
}

} // namespace tarbo
