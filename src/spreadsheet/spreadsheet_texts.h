#pragma once

// What the threaded link tells the user, through the SpreadsheetError its
// calls fail with.

#include <QString>

namespace tarbo::texts {

// A call the application left unanswered for `seconds`; `ended` when the
// link ended it (it held nothing of the user's).
inline QString applicationFrozen(qint64 seconds, bool ended)
{
    return ended ? QStringLiteral("LibreOffice no ha respondido en %1 segundos y se ha cerrado; la próxima orden "
                                  "lo abrirá de nuevo.")
                       .arg(seconds)
                 : QStringLiteral("LibreOffice no ha respondido en %1 segundos. Sigue abierto, con los libros que "
                                  "usted tenía en él.")
                       .arg(seconds);
}

// An application object whose making made none.
inline const QString kNoApplicationMade = QStringLiteral("No se ha podido iniciar LibreOffice.");

} // namespace tarbo::texts
