#pragma once

#include <QString>

namespace tarbo::texts {

// The product as every window shows it.
inline const QString kProductName = QStringLiteral("TARBO");
inline const QString kRegisteredMark = QStringLiteral("®");
inline const QString kHandbookTitle = QStringLiteral("Manual de Diseño y Cálculo Estructural");
inline const QString kAccept = QStringLiteral("Aceptar");

// The splash.
inline const QString kSplashEdition = QStringLiteral("Edición Básica");
inline const QString kSplashVersion = QStringLiteral("Versión 12/02 R01");
inline const QString kSplashScreenNote =
    QStringLiteral("Este programa está optimizado para una resolución de 800x600.");

// The main window's header, footer and description panel.
inline const QString kMainEdition = QStringLiteral(" Edición Básica");
inline const QString kSlogan[] = {QStringLiteral("La herramienta de Diseño para "),
                                  QStringLiteral("Ingenieros Mecánicos y Estructurales,"),
                                  QStringLiteral("Arquitectos, Diseñadores Industriales, Estudiantes, ...")};
inline const QString kMainScreenNote = QStringLiteral("Optimizado para resolución 800 x 600");
inline const QString kDescriptionToolTip = QStringLiteral("Descripción");
inline const QString kOpen = QStringLiteral("Abrir");
inline const QString kOpenToolTip = QStringLiteral("Entrar");

// The about window.
inline const QString kAboutEdition = QStringLiteral("TARBO      Edición Básica");
inline const QString kAboutVersion = QStringLiteral("Versión 12/02");
inline const QString kAboutRevision = QStringLiteral("Revisión 01");
inline const QString kAccuracyNotice =
    QStringLiteral("Se ha tenido especial cuidado en asegurar la objetividad de todos los datos e información "
                   "presentados en este programa, así como la exactitud de los valores numéricos. En la medida "
                   "de nuestros conocimientos, en el momento de su edición, toda la información contenida en el "
                   "mismo es correcta.");
inline const QString kLiabilityNotice =
    QStringLiteral("Los autores no asumen responsabilidad alguna por los posibles errores o por la "
                   "interpretación incorrecta de la información contenida en este programa o del uso que de "
                   "ella se haga. ");

// The farewell.
inline const QString kFarewell = QStringLiteral("Gracias por utilizar TARBO ...");

// Buscar tema; a result's theme and chapter are shown as one line, parted by
// the separator.
inline const QString kFindTitle = QStringLiteral("Buscar tema");
inline const QString kFindPrompt = QStringLiteral("Palabras del tema, de su capítulo o de su descripción");
inline const QString kNoTopicMatches = QStringLiteral("Ningún tema coincide");
inline const QString kPathSeparator = QStringLiteral(" › ");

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
