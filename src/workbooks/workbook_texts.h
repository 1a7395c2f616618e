#pragma once

#include <QString>

namespace tarbo::texts {

// The spreadsheet application's windows bear this caption.
inline const QString kSpreadsheetCaption = QStringLiteral("TARBO");

// What Abrir tells the user when a workbook cannot be shown.
inline const QString kOpenFailedTitle = QStringLiteral("TARBO");
inline const QString kNoSpreadsheetApplication =
    QStringLiteral("No hay ninguna aplicación de hojas de cálculo en marcha.");

inline QString cannotStartSpreadsheet(const QString& reason)
{
    return QStringLiteral("No se ha podido iniciar la aplicación de hojas de cálculo.\n\n") + reason;
}

inline QString spreadsheetNotAnswering(const QString& reason)
{
    return QStringLiteral("La aplicación de hojas de cálculo no responde.\n\n") + reason;
}

inline QString cannotOpenWorkbook(const QString& fileName, const QString& reason)
{
    return QStringLiteral("No se ha podido abrir el libro %1.\n\n%2").arg(fileName, reason);
}

} // namespace tarbo::texts
