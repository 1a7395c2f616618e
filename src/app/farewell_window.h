#pragma once

#include "app/services.h"

#include <QWidget>

class QCloseEvent;
class QTimer;

namespace tarbo {

// frmFinalEsp: the thank-you note shown once the user has chosen to leave.
// It ends the whole program 1600 ms after it was built, or as soon as anyone
// asks to close it.
class FarewellWindow : public QWidget {
    Q_OBJECT
public:
    explicit FarewellWindow(const Services& services, QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildObjects();
    void load();
    void endProgram();

    const Services& services_;
    bool ending_ = false;

    QTimer* endTimer_ = nullptr;
};

} // namespace tarbo
