#pragma once

// A workbook made in the office and saved protected.

#include "office/connection/office_session.h"

#include <com/sun/star/lang/XComponent.hpp>

#include <QList>
#include <QString>
#include <QStringList>

namespace tarbo::office {

// The office's filter for the Excel 97 to 2003 format, the handbook's
// workbooks' format.
constexpr char kExcel97Filter[] = "MS Excel 97";

// A new spreadsheet in the office, hidden, closed again when it goes.
class ProtectedWorkbook {
public:
    explicit ProtectedWorkbook(OfficeSession& session);
    ~ProtectedWorkbook();
    ProtectedWorkbook(const ProtectedWorkbook&) = delete;
    ProtectedWorkbook& operator=(const ProtectedWorkbook&) = delete;

    // One row of the first sheet per list, one cell per text from column A.
    void fill(const QList<QStringList>& rows) const;
    // Saved as an .xls workbook protected by one password, both to open and
    // to modify.
    void store(const QString& path, const QString& password) const;

private:
    css::uno::Reference<css::lang::XComponent> document_;
};

} // namespace tarbo::office
