#pragma once

#include <QString>

namespace tarbo::texts {

// Titles and messages of the main window.
inline const QString kMainWindowTitle = QStringLiteral("TARBO - Manual de Diseño y Cálculo Estructural");
inline const QString kNoCorporateEditionInstalled =
    QStringLiteral("No tiene ninguna Edición Corporativa instalada en el ordenador.");
inline const QString kNoCorporateEditionInstalledTitle = QStringLiteral("TARBO Ed. Corporativas");
inline const QString kCorporateListEmpty =
    QStringLiteral("No existe ninguna edición corporativa instalada en el ordenador.");
inline const QString kCorporateListEmptyTitle = QStringLiteral("Corporativas");

// Said when neither the installation's calculator nor the desktop's starts.
inline const QString kNoCalculator = QStringLiteral("No se ha podido iniciar ninguna calculadora.");
inline const QString kNoCalculatorTitle = QStringLiteral("Calculadora");

// Said while a command waits for the office, which waits for its user in a
// window of its own (its document recovery, say).
inline QString officeAwaitsUser(const QString& window)
{
    return QStringLiteral("LibreOffice le muestra la ventana «%1» y espera su respuesta. "
                          "TARBO seguirá en cuanto la haya contestado.")
        .arg(window);
}
inline const QString kOfficeAwaitsUserTitle = QStringLiteral("TARBO");

// Asked before the program ends.
inline const QString kConfirmExit = QStringLiteral("¿Realmente desea salir de TARBO?");
inline const QString kConfirmExitTitle = QStringLiteral("SALIR");

} // namespace tarbo::texts
