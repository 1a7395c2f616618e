#pragma once

// What the office layer tells the user, through the SpreadsheetError its
// calls fail with.

#include <QFileInfo>
#include <QString>

namespace tarbo::office::texts {

// A call that the office did not answer.
inline const QString kNoAnswer = QStringLiteral("LibreOffice no responde.");

inline const QString kCannotPrepareConnection = QStringLiteral("No se ha podido preparar la conexión con LibreOffice.");

inline QString cannotRunOffice(const QString& program)
{
    return QStringLiteral("No se ha podido iniciar LibreOffice (%1).").arg(program);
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

inline QString workbookNotFound(const QString& path)
{
    return QStringLiteral("No se encuentra el libro %1 o no se puede leer.").arg(path);
}

inline QString cannotOpen(const QString& file)
{
    return QStringLiteral("No se ha podido abrir el libro %1.").arg(file);
}

inline QString wrongPassword(const QString& file)
{
    return QStringLiteral("La contraseña del libro %1 no es válida.").arg(file);
}

inline QString notAWorkbook(const QString& file)
{
    return QStringLiteral("El archivo %1 no es un libro de cálculo válido.").arg(QFileInfo(file).fileName());
}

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
