/*
 * Makes a path absolute against the working directory, then encodes it as a file URL.
 */
#include "office/uno/uno_support.h"

#include <QFileInfo>
#include <QUrl>

namespace tarbo::office {

OUString fileUrl(const QString& path)
{
    return toOUString(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded));
}

} // namespace tarbo::office
