#pragma once

// What the office layer decides about the office's life, each with its
// reason, for whoever asks later why LibreOffice closed: each change of its
// stage, a start tried again, the office kept, ended or killed, a load's
// turn, the workbook made ready or dropped, the Recent files swept. Quiet
// unless switched on (QT_LOGGING_RULES="tarbo.office.debug=true").

#include <QLoggingCategory>

namespace tarbo::office {

Q_DECLARE_LOGGING_CATEGORY(officeLog)

} // namespace tarbo::office
