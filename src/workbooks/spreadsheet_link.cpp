/*
 * Answers a request for a spreadsheet application by throwing a SpreadsheetError instead.
 */
#include "workbooks/spreadsheet_link.h"

namespace tarbo {

std::unique_ptr<SpreadsheetApplication> UnavailableSpreadsheetLink::create()
{
    throw SpreadsheetError(QStringLiteral("No hay ninguna aplicación de hojas de cálculo disponible."));
}

} // namespace tarbo
