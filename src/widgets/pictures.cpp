#include "widgets/pictures.h"

#include <QFile>
#include <QtEndian>

namespace tarbo {

std::optional<QIcon> loadIcon(const QString& path)
{
    const QPixmap pixmap(path);
    if (pixmap.isNull())
        return std::nullopt;
    return QIcon(path);
}

std::optional<QPixmap> loadPicture(const QString& path)
{
    QPixmap pixmap(path);
    if (pixmap.isNull())
        return std::nullopt;
    return pixmap;
}

namespace {

// The hot spot stands in the first directory entry of the file: x and y as
// 16-bit little-endian numbers at bytes 4 to 7 of the entry, which follows
// the 6-byte header.
std::optional<QPoint> cursorHotSpot(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray head = file.read(6 + 8);
    if (head.size() < 14 || qFromLittleEndian<quint16>(head.constData() + 2) != 2)
        return std::nullopt;
    return QPoint(qFromLittleEndian<quint16>(head.constData() + 10), qFromLittleEndian<quint16>(head.constData() + 12));
}

} // namespace

std::optional<QCursor> loadCursor(const QString& path)
{
    const std::optional<QPoint> hotSpot = cursorHotSpot(path);
    const std::optional<QPixmap> pixmap = loadPicture(path);
    if (!hotSpot || !pixmap)
        return std::nullopt;
    return QCursor(*pixmap, hotSpot->x(), hotSpot->y());
}

} // namespace tarbo
