#pragma once

#include "accessibility/accessible_names.h"

#include <QString>

// What screen readers say of the help window's controls, beside the texts the window shows. Controls that
// show their own text are listed only where a description helps; the window is named by its title.
namespace tarbo::accessible {

inline const AccessibleText kHelpWindow[] = {
    {"frmAyuda", {}, {}, QAccessible::Window},
    // The tabs' pages lie in a stack of Qt's own, which a reader would say as a nameless "layered pane" on
    // the way into a tab: a plain container, passed through.
    {"qt_tabwidget_stackedwidget", {}, {}, QAccessible::Client},
    {"cmdAtras", {}, QStringLiteral("Vuelve a la página anterior (Alt+Izquierda)")},
    {"cmdAdelante", {}, QStringLiteral("Avanza a la página siguiente del historial (Alt+Derecha)")},
    {"cmdInicio", {}, QStringLiteral("Muestra la página inicial de la ayuda (Alt+Inicio)")},
    // A tab bar is named by its current tab.
    {"tabPestanas",
     {},
     QStringLiteral("Contenido, Índice y Buscar. Izquierda y Derecha cambian de pestaña; desde el panel de una "
                    "pestaña, Ctrl+Tabulador")},
    {"treContenido", QStringLiteral("Contenido de la ayuda"),
     QStringLiteral("Libros y páginas del archivo de ayuda; la página de la entrada elegida se muestra al lado. "
                    "Derecha e Izquierda abren y cierran los libros")},
    {"fraIndice", QStringLiteral("Índice de la ayuda")},
    {"txtBuscarIndice", QStringLiteral("Palabra clave que buscar"),
     QStringLiteral("La lista va a la primera palabra clave que empieza por lo escrito; Intro muestra su página")},
    {"lstIndice", QStringLiteral("Palabras clave"),
     QStringLiteral("Intro o un doble clic muestra la página de la palabra clave elegida")},
    {"cmdMostrar", {}, QStringLiteral("Muestra la página de la palabra clave elegida")},
    {"fraBuscar", QStringLiteral("Búsqueda en el texto de la ayuda")},
    {"txtBuscarTexto", QStringLiteral("Palabras que buscar en las páginas"),
     QStringLiteral("Busca mientras escribe las páginas que tienen todas las palabras, sin distinguir mayúsculas "
                    "ni acentos; entre comillas, una frase; con un asterisco al final, las palabras que empiezan "
                    "así. Intro muestra la página elegida")},
    {"lstResultadosAyuda", QStringLiteral("Páginas encontradas"),
     QStringLiteral("Primero las que tienen las palabras en el título, luego las de más coincidencias. Intro o un "
                    "doble clic muestra la página elegida con las coincidencias marcadas")},
    {"cmdMostrarResultado", {}, QStringLiteral("Muestra la página elegida con las coincidencias marcadas")},
    {"txtTema", QStringLiteral("Página de la ayuda"),
     QStringLiteral("Tabulador va de un enlace a otro e Intro lo sigue. Ctrl+F busca en la página, Ctrl+más y "
                    "Ctrl+menos cambian el tamaño y Ctrl+P la imprime")},
    {"txtBuscarEnPagina", QStringLiteral("Texto que buscar en la página"),
     QStringLiteral("Intro o F3 va a la coincidencia siguiente, Mayús+Intro o Mayús+F3 a la anterior; Esc cierra "
                    "la búsqueda")},
    {"cmdAnterior", QStringLiteral("Coincidencia anterior")},
    {"cmdSiguiente", QStringLiteral("Coincidencia siguiente")},
    {"lblCoincidencias", QStringLiteral("Coincidencias en la página")},
    {"cmdCerrarBusqueda", QStringLiteral("Cerrar la búsqueda en la página")},
};

} // namespace tarbo::accessible
