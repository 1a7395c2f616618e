#pragma once

// What the office layer tells the user, through the SpreadsheetError its
// calls fail with: why a call failed, never what failed (the open procedure
// says which workbook could not be opened).

#include <QFileInfo>
#include <QString>

namespace tarbo::office::texts {

// A call that the office did not answer.
inline const QString kNoAnswer = QStringLiteral("LibreOffice no responde.");

inline const QString kCannotPrepareConnection = QStringLiteral("No se ha podido preparar la conexión con LibreOffice.");

inline QString cannotRunOffice(const QString& program)
{
    return QStringLiteral("No se puede ejecutar el programa de LibreOffice %1.").arg(program);
}

// The office ended (twice) before it answered: what happened and what the
// user can do, then its own last words, when it said any, for whoever reads
// the details.
inline QString officeEndedAtStart(const QString& lastOutput)
{
    const QString ended = QStringLiteral(
        "LibreOffice se ha cerrado antes de estar listo. Vuelva a intentarlo: TARBO lo iniciará de nuevo. Si "
        "vuelve a ocurrir, abra LibreOffice Calc desde el menú del escritorio para ver si arranca.");
    return lastOutput.isEmpty() ? ended
                                : ended + QStringLiteral("\n\nLo último que ha escrito LibreOffice:\n") + lastOutput;
}

inline QString officeDidNotAnswer(qint64 seconds)
{
    return QStringLiteral("LibreOffice no ha respondido en %1 segundos.").arg(seconds);
}

// Where it was looked for, since the name is said before.
inline QString workbookNotFound(const QString& path)
{
    return QStringLiteral("No está en la carpeta %1, o no se puede leer.").arg(QFileInfo(path).absolutePath());
}

// The office loaded nothing from the file, or its bytes are no spreadsheet.
inline const QString kUnreadable = QStringLiteral("El archivo está dañado o no es un libro de cálculo.");

inline const QString kWrongPassword = QStringLiteral("La contraseña no es válida para este libro.");

inline QString noSuchToolbar(const QString& name)
{
    return QStringLiteral("No existe la barra de herramientas «%1».").arg(name);
}

// Writing a workbook (the warm-up's, and the sample installation's).
inline const QString kCannotCreateWorkbook = QStringLiteral("No se ha podido crear un libro.");
inline const QString kCannotWriteWorkbook = QStringLiteral("No se ha podido escribir en el libro.");

inline QString cannotStoreWorkbook(const QString& path)
{
    return QStringLiteral("No se ha podido escribir el libro %1.").arg(path);
}

} // namespace tarbo::office::texts
