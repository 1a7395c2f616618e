#pragma once

#include "help/help_viewer.h"

#include <QString>

#include <memory>

namespace tarbo {

class HelpDesktop;
class HelpWindow;

// Shows compiled help files from the application folder in the program's own help window. There is only
// ever one help window: asking again brings it forward with the default topic. Closed, it gives the focus
// back to the control it was last asked for from.
class ChmHelpViewer : public HelpViewer {
public:
    ChmHelpViewer(QString applicationFolder, HelpDesktop& desktop);
    ~ChmHelpViewer() override;

    void showHelp(QWidget* owner, const QString& fileName) override;

private:
    QString applicationFolder_;
    HelpDesktop& desktop_;
    std::unique_ptr<HelpWindow> window_;
};

} // namespace tarbo
