#pragma once

// The office made ready for the user's first workbook before it is asked
// for.

#include "office/connection/office_session.h"

#include <functional>
#include <memory>

namespace tarbo::office {

// Makes the office load what opening a workbook needs (its spreadsheet
// code, the type detection, the workbook format's filter and decryption),
// without a window: a protected workbook written into a temporary folder,
// opened hidden, closed again. Stops between its steps once `wanted`.
void warmUpOffice(const std::shared_ptr<OfficeSession>& session, const std::function<bool()>& wanted);

} // namespace tarbo::office
