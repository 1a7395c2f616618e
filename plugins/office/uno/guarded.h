#pragma once

// A conversation with the office, which may die in the middle of it.

#include "spreadsheet/spreadsheet_link.h"

#include <com/sun/star/uno/Exception.hpp>

#include <QString>

#include <utility>

namespace tarbo::office {

// Runs one conversation with the office. Whatever the office throws (it may
// have died in the middle) reaches the caller as a SpreadsheetError carrying
// `failure`; the program never sees a UNO exception.
template <typename Work>
auto guarded(const QString& failure, Work&& work) -> decltype(work())
{
    try {
        return std::forward<Work>(work)();
    } catch (const css::uno::Exception&) {
        throw SpreadsheetError(failure);
    }
}

} // namespace tarbo::office
