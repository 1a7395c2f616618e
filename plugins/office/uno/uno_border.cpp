/*
 * Turns a local path, relative or absolute, into a percent-encoded file URL for the office.
 */
#include "office/public/uno_border.h"

#include <QFileInfo>
#include <QUrl>

namespace tarbo::office {

OUString fileUrl(const QString& path)
{
    return toOUString(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded));
}

} // namespace tarbo::office
