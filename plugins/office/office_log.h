#pragma once

// What the office layer decides about the office's life, for whoever asks
// later why LibreOffice was started again or was told of: quiet unless
// switched on (QT_LOGGING_RULES="tarbo.office.debug=true").

#include <QLoggingCategory>

namespace tarbo::office {

Q_DECLARE_LOGGING_CATEGORY(officeLog)

} // namespace tarbo::office
