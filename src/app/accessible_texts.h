#pragma once

#include "accessibility/accessible_names.h"
#include "handbook/maker.h"

#include <QString>

// What screen readers say of the windows and their controls, beside the
// texts the windows show. One table per window; controls that show their
// own text are listed only where a description helps.
namespace tarbo::accessible {

inline const QString kLogo = QStringLiteral("Logotipo de ") + maker::kFirmWords.join(QLatin1Char(' '));
inline const QString kStructurePicture = QStringLiteral("Imagen de una estructura");
inline const QString kPopupHint =
    QStringLiteral("El botón derecho, Mayús+F10 o la tecla de menú abren un menú con la Calculadora");

inline const AccessibleText kSplashWindow[] = {
    // A dialog's texts are read as it opens.
    {"frmEntrada", QStringLiteral("Presentación de TARBO"),
     QStringLiteral("Pasa a la ventana principal con Aceptar o al cabo de quince segundos"), QAccessible::Dialog},
    {"imgFondo", kStructurePicture},
    {"Image1", kLogo},
    {"cmdindice", {}, QStringLiteral("Pasa a la ventana principal")},
};

inline const AccessibleText kMainWindow[] = {
    {"TreeView1", QStringLiteral("Índice del manual"),
     QStringLiteral("Capítulos y temas del manual. Al elegir un tema, Tabulador lleva a su descripción y a Abrir")},
    {"lblinfo", QStringLiteral("Descripción del tema")},
    {"cmdaceptar", {}, QStringLiteral("Abre el libro del tema elegido en la hoja de cálculo")},
    {"File1", QStringLiteral("Ediciones corporativas instaladas"),
     QStringLiteral("Intro o un doble clic inicia la edición elegida")},
    {"imgfondo", kStructurePicture, kPopupHint},
    {"Image2", QStringLiteral("Fondo de la ventana"), kPopupHint},
    {"Image1", kLogo},
};
// The description panel's description: while no topic is on show, how to
// choose one; while one shows (its text read after the panel's name), how
// to read it.
inline const QString kNoTopicChosen = QStringLiteral("Ningún tema elegido. Elija un tema en el índice.");
inline const QString kReadingTheTopic =
    QStringLiteral("Arriba y Abajo leen el texto línea a línea; Tabulador lleva a Abrir");

inline const AccessibleText kAboutWindow[] = {
    {"frmAcercaDeEsp", QStringLiteral("Acerca de TARBO"), {}, QAccessible::Dialog},
    {"Fondo", kStructurePicture},
    {"Image1", kLogo},
    {"cmdAceptar", {}, QStringLiteral("Cierra esta ventana")},
};

inline const AccessibleText kFarewellWindow[] = {
    {"frmFinalEsp", QStringLiteral("Despedida de TARBO"), {}, QAccessible::Dialog},
};

inline const AccessibleText kFindWindow[] = {
    {"frmBuscar", {}, {}, QAccessible::Dialog},
    {"txtBuscar", QStringLiteral("Palabras que buscar"),
     QStringLiteral("Arriba y Abajo eligen un tema de la lista; Intro va al tema en el índice, Ctrl+Intro además "
                    "abre su libro; Esc cierra la ventana")},
    {"lstResultados", QStringLiteral("Temas encontrados")},
};

} // namespace tarbo::accessible
