/*
 * Holds the Spanish texts of the help window as inline constants, shared by all the files that
 * include them, and as functions that fill names and numbers into a pattern.
 */
#pragma once

#include <QString>

namespace tarbo::help_texts {

// The help window and its controls.
inline const QString kWindowTitle = QStringLiteral("Ayuda de TARBO - %1");
inline const QString kContents = QStringLiteral("Contenido");
inline const QString kIndex = QStringLiteral("Índice");
inline const QString kBack = QStringLiteral("Atrás");
inline const QString kForward = QStringLiteral("Adelante");
inline const QString kHome = QStringLiteral("Inicio");
inline const QString kFindInIndex = QStringLiteral("Escriba la palabra clave que desea buscar:");
inline const QString kShowTopic = QStringLiteral("Mostrar");
inline const QString kSearch = QStringLiteral("Buscar");
inline const QString kFindInPages = QStringLiteral("Escriba las palabras que desea buscar:");
inline const QString kNoPageMatches = QStringLiteral("Ningún tema coincide");
inline const QString kPreparingSearch = QStringLiteral("Preparando la búsqueda…");
inline const QString kFindInPage = QStringLiteral("Buscar en la página:");
// The keys named in this text and the next two are bound in HelpWindow::addCommands, so both
// places must change together.
inline const QString kPreviousFound = QStringLiteral("Anterior (Mayús+F3)");
inline const QString kNextFound = QStringLiteral("Siguiente (F3)");
inline const QString kCloseFind = QStringLiteral("Cerrar (Esc)");
inline const QString kNothingFound = QStringLiteral("Sin coincidencias");
inline const QString kPrintPage = QStringLiteral("Imprimir la página");

// Which of the places found in the page is the current one.
inline QString foundCount(int current, int count)
{
    // Takes current as counted from one: foundCount(3, 12) gives "3 de 12".
    return QStringLiteral("%1 de %2").arg(current).arg(count);
}

// What the window shows instead of a topic when the file cannot be read.
inline QString fileMissing(const QString& fileName, const QString& folder)
{
    // One arg() call with both texts fills them in a single pass, so a "%2" inside a file name is
    // not taken for a place to fill.
    return QStringLiteral("No se encuentra el archivo de ayuda «%1» en la carpeta de la aplicación (%2).")
        .arg(fileName, folder);
}

inline QString fileUnreadable(const QString& fileName)
{
    return QStringLiteral("No se puede leer el archivo de ayuda «%1». Compruebe que existe y que tiene permiso "
                          "para leerlo.")
        .arg(fileName);
}

// HelpWindow also shows this for an archive that opens but offers no page to start from.
inline QString fileDamaged(const QString& fileName)
{
    return QStringLiteral("El archivo de ayuda «%1» está dañado o no es un archivo de ayuda compilada.").arg(fileName);
}

// HelpBrowser passes the page without its leading "/", and only when the open archive does not
// list it.
inline QString pageMissing(const QString& page, const QString& fileName)
{
    return QStringLiteral("La página «%1» no se encuentra en el archivo de ayuda «%2».").arg(page, fileName);
}

// Stands for the other failures to get a page's text, such as a page that is listed but cannot be
// read.
inline QString pageUnreadable(const QString& page, const QString& fileName)
{
    return QStringLiteral("La página «%1» del archivo de ayuda «%2» está dañada y no se puede mostrar.")
        .arg(page, fileName);
}

} // namespace tarbo::help_texts
