#pragma once

#include <QString>

namespace tarbo::texts {

// The spreadsheet application's windows bear this caption.
inline const QString kSpreadsheetCaption = QStringLiteral("TARBO");

// What Abrir tells the user when a workbook cannot be shown.
inline const QString kOpenFailedTitle = QStringLiteral("TARBO");
inline const QString kNoSpreadsheetApplication =
    QStringLiteral("No hay ninguna aplicación de hojas de cálculo en marcha.");

// Whatever step failed, and whatever the reason the spreadsheet link or the
// user's workbooks give.
inline QString cannotOpenWorkbook(const QString& fileName, const QString& reason)
{
    return QStringLiteral("No se ha podido abrir el libro %1.\n\n%2").arg(fileName, reason);
}

// Why a workbook of a read-only installation cannot be opened: the user's
// own copy of it could not be made.
inline const QString kNoUserDataFolder =
    QStringLiteral("La instalación es de solo lectura y esta sesión no tiene carpeta de datos donde copiarlo.");
inline const QString kCannotCreateFolder = QStringLiteral("no se ha podido crear la carpeta.");

inline QString cannotCopyWorkbook(const QString& folder, const QString& reason)
{
    return QStringLiteral("La instalación es de solo lectura y no se ha podido copiar en %1: %2").arg(folder, reason);
}

} // namespace tarbo::texts
