#pragma once

#include <QString>

class QWidget;

namespace tarbo {

// Shows a compiled help file's default topic. The name carries no folder: the viewer looks for it in the
// application folder.
class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    virtual void showHelp(QWidget* owner, const QString& fileName) = 0;
};

} // namespace tarbo
