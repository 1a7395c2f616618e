#pragma once

#include "office/public/office_backend.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace tarbo::office {

class OfficeConnector;
class OfficeSession;

// Writes .xls workbooks protected by one password, both to open and to
// modify, through the office: the installation's sample workbooks and the
// tests' fixtures are made with it.
class ProtectedWorkbookWriter {
public:
    explicit ProtectedWorkbookWriter(const OfficeLaunch& launch = {});
    // Ends the office when the writer started it.
    ~ProtectedWorkbookWriter();

    // One row of the first sheet per list, one cell per text from column A.
    void write(const QString& path, const QList<QStringList>& rows, const QString& password);

private:
    std::unique_ptr<OfficeConnector> connector_;
    std::shared_ptr<OfficeSession> session_;
};

} // namespace tarbo::office
