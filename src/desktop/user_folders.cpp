#include "desktop/user_folders.h"

#include <QFile>
#include <QStandardPaths>

#include <unistd.h>

namespace tarbo {

QString userDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

bool folderIsWritable(const QString& folder)
{
    // Replacing a file means creating one beside it and entering the folder.
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

} // namespace tarbo
