/*
 * Reads the workbook password afresh from the settings file on each call.
 */
#include "workbooks/workbook_password.h"

#include <QSettings>

namespace tarbo {

WorkbookPasswords readWorkbookPasswords(const QString& applicationFolder)
{
    const QSettings settings(applicationFolder + QStringLiteral("/tarbo.ini"), QSettings::IniFormat);
    const QString password = settings.value(QStringLiteral("Libros/Contrasena")).toString();
    // A missing file, a missing key and a blank value all end here.
    if (password.isEmpty())
        return {};
    return {password, password};
}

} // namespace tarbo
