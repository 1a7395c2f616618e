#pragma once

#include "app/services.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QTimer;

namespace tarbo {

// frmEntrada: the start-up window. It shows the product for fifteen seconds,
// or until Aceptar is pressed, then hands over to the main window and closes
// for good (it deletes itself). Closing it before the hand-over ends the
// program: it is the only window until then.
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    // showMainWindow creates and shows the main window; the splash stays on
    // screen while it runs.
    SplashWindow(const Services& services, std::function<void()> showMainWindow, QWidget* parent = nullptr);

    // Hands over at once, as Aceptar does; once only, however often asked.
    void handOver();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void handOverOnTimer();
    void buildHeader();
    void buildBody();
    void buildFooter();
    void load();

    const Services& services_;
    std::function<void()> showMainWindow_;
    bool handingOver_ = false; // the main window is being made
    bool handedOver_ = false;

    QLabel* picture_ = nullptr;
    QPushButton* acceptButton_ = nullptr;
    QTimer* handOverTimer_ = nullptr;
};

} // namespace tarbo
