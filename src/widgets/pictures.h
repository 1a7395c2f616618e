#pragma once

#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QString>

#include <optional>

namespace tarbo {

// Pictures read from the installation. A missing or unreadable file gives
// nothing, and the window goes on without it.
std::optional<QIcon> loadIcon(const QString& path);
std::optional<QPixmap> loadPicture(const QString& path);
// A .cur file, with the hot spot that the file gives.
std::optional<QCursor> loadCursor(const QString& path);

} // namespace tarbo
