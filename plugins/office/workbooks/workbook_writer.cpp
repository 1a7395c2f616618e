#include "office/public/workbook_writer.h"

#include "office/connection/office_connector.h"
#include "office/workbooks/protected_workbook.h"

namespace tarbo::office {

ProtectedWorkbookWriter::ProtectedWorkbookWriter(const OfficeLaunch& launch)
    : connector_(std::make_unique<OfficeConnector>(launch))
{
}

ProtectedWorkbookWriter::~ProtectedWorkbookWriter()
{
    if (!session_)
        return;
    try {
        session_->endOfficeIfIdle();
    } catch (const SpreadsheetError&) {
        // Gone already.
    }
}

void ProtectedWorkbookWriter::write(const QString& path, const QList<QStringList>& rows, const QString& password)
{
    session_ = connector_->session();
    const ProtectedWorkbook workbook(*session_);
    workbook.fill(rows);
    workbook.store(path, password);
}

} // namespace tarbo::office
