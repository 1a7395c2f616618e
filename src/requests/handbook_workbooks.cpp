#include "requests/handbook_workbooks.h"

#include "handbook/catalogue.h"
#include "handbook/menu_table.h"

#include <QFileInfo>

namespace tarbo {

namespace {

// The folder of the workbooks within an application or data folder.
QString workbooksIn(const QString& folder)
{
    return folder.isEmpty() ? QString() : folder + workbookPath(QString()).chopped(1);
}

bool sameFolder(const QString& canonical, const QString& folder)
{
    return !folder.isEmpty() && canonical == QFileInfo(folder).canonicalFilePath();
}

} // namespace

WorkbookFolders workbookFolders(const QString& applicationFolder, const QString& userDataFolder)
{
    return {workbooksIn(applicationFolder), workbooksIn(userDataFolder)};
}

std::optional<QString> handbookWorkbookNamed(const QString& fileName)
{
    if (fileName.compare(kVersionsWorkbook, Qt::CaseInsensitive) == 0)
        return workbookPath(kVersionsWorkbook);
    for (const CatalogueEntry& entry : catalogue()) {
        if (entry.isTopic() && fileName.compare(QLatin1String(entry.workbook), Qt::CaseInsensitive) == 0)
            return workbookPath(QString::fromLatin1(entry.workbook));
    }
    return std::nullopt;
}

std::optional<QString> handbookWorkbookAt(const QString& path, const WorkbookFolders& folders)
{
    // The file as it really is: "..", "." and links are resolved before it
    // is looked at, so a name of the handbook's cannot lead elsewhere.
    const QFileInfo file(QFileInfo(path).canonicalFilePath());
    if (file.filePath().isEmpty() || !file.isFile())
        return std::nullopt;
    const QString folder = file.absolutePath();
    if (!sameFolder(folder, folders.installed) && !sameFolder(folder, folders.userCopies))
        return std::nullopt;
    return handbookWorkbookNamed(file.fileName());
}

} // namespace tarbo
