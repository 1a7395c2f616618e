#pragma once

#include "app/services.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace tarbo {

// frmAcercaDeEsp: the product's name and version, the maker and two notices
// on the accuracy of the handbook's data. Modeless. Aceptar only hides it;
// its close box closes it for good (the window deletes itself).
class AboutWindow : public QWidget {
    Q_OBJECT
public:
    explicit AboutWindow(const Services& services, QWidget* parent = nullptr);

private:
    void buildLabels();
    void buildPicturesAndButton();
    void load();

    const Services& services_;

    QLabel* picture_ = nullptr;
    QPushButton* acceptButton_ = nullptr;
};

} // namespace tarbo
