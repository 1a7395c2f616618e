#pragma once

// A connection to an office from outside the program, as the office tests
// and tools look at the office a run of the program started.

#include <com/sun/star/uno/Reference.hxx>
#include <com/sun/star/uno/XComponentContext.hpp>

#include <QString>

namespace tarbo::office {

// The context of the office that answers on `pipeName` (officePipeName of
// a run), on a connection of its own; none when no office answers there
// now.
css::uno::Reference<css::uno::XComponentContext> connectToOffice(const QString& pipeName);

} // namespace tarbo::office
