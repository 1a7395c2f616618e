/*
 * Defines the office layer's log category, silent below warnings by default.
 */
#include "office/office_log.h"

namespace tarbo::office {

Q_LOGGING_CATEGORY(officeLog, "tarbo.office", QtWarningMsg)

} // namespace tarbo::office
