// Draws the pictures that the installation carries (the product's icon, the
// Aceptar buttons' pointing hand, the picture of a structure) and the maker's
// logo that the windows keep in their resources.
//
//   make_pictures <source dir>
//
// writes <source dir>/data/Imagenes/{Tarbo32.ico,H_point.cur,EstructuraA.jpg},
// <source dir>/src/app/resources/logo.png and the icon at the desktop's sizes
// in <source dir>/desktop/icons/hicolor/.

#include "bench_support.h"

#include <QByteArray>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QVector3D>

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// --- .ico and .cur files ----------------------------------------------------

enum class IconFileType : quint16 { Icon = 1, Cursor = 2 };

// One 32-bit image in the ICO layout: a 6-byte header, one 16-byte directory
// entry, then a bottom-up BGRA bitmap followed by its 1-bit transparency mask.
// In a cursor file the entry's planes and bit-count words hold the hot spot.
QByteArray iconFile(const QImage& picture, IconFileType type, QPoint hotSpot = {})
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width();
    const int height = image.height();
    const int maskStride = (width + 31) / 32 * 4;

    QByteArray bitmap;
    {
        QDataStream out(&bitmap, QIODevice::WriteOnly);
        out.setByteOrder(QDataStream::LittleEndian);
        out << quint32(40) << qint32(width) << qint32(2 * height) << quint16(1) << quint16(32) << quint32(0)
            << quint32(width * height * 4 + maskStride * height) << qint32(0) << qint32(0) << quint32(0) << quint32(0);
        for (int y = height - 1; y >= 0; --y)
            for (int x = 0; x < width; ++x) {
                const QRgb p = image.pixel(x, y);
                out << quint8(qBlue(p)) << quint8(qGreen(p)) << quint8(qRed(p)) << quint8(qAlpha(p));
            }
        for (int y = height - 1; y >= 0; --y) {
            QByteArray row(maskStride, '\0');
            for (int x = 0; x < width; ++x)
                if (qAlpha(image.pixel(x, y)) == 0)
                    row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
            out.writeRawData(row.constData(), row.size());
        }
    }

    QByteArray file;
    QDataStream out(&file, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(type) << quint16(1);
    const bool cursor = type == IconFileType::Cursor;
    out << quint8(width) << quint8(height) << quint8(0) << quint8(0) << quint16(cursor ? hotSpot.x() : 1)
        << quint16(cursor ? hotSpot.y() : 32) << quint32(bitmap.size()) << quint32(6 + 16);
    out.writeRawData(bitmap.constData(), bitmap.size());
    return file;
}

bool writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// Pictures are drawn four times larger and scaled down, which smooths them
// better than drawing at their final size.
QImage drawnLarge(int size, int scale, const std::function<void(QPainter&)>& draw)
{
    QImage large(size * scale, size * scale, QImage::Format_ARGB32_Premultiplied);
    large.fill(Qt::transparent);
    QPainter painter(&large);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    draw(painter);
    painter.end();
    return large.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// --- The product's icon: a steel tee section on the dark band's navy ----------

void drawIcon(QPainter& p)
{
    QLinearGradient navy(0, 0, 0, 32);
    navy.setColorAt(0, QColor(0, 0, 112));
    navy.setColorAt(1, QColor(0, 0, 48));
    p.setPen(QPen(QColor(0, 0, 32), 0.5));
    p.setBrush(navy);
    p.drawRoundedRect(QRectF(0.5, 0.5, 31, 31), 5, 5);

    // The tee's face, drawn with depth towards the upper right.
    const QPolygonF face{{4.5, 8},   {23.5, 8},  {23.5, 13.5}, {16.5, 13.5},
                         {16.5, 28}, {11.5, 28}, {11.5, 13.5}, {4.5, 13.5}};
    const QPointF depth(4, -3.5);
    const QPen edge(QColor(20, 24, 40), 0.4);
    auto side = [&](QPointF a, QPointF b, QColor colour) {
        p.setPen(edge);
        p.setBrush(colour);
        p.drawPolygon(QPolygonF{a, b, b + depth, a + depth});
    };
    side(face[0], face[1], QColor(225, 230, 238)); // top of the flange
    side(face[1], face[2], QColor(120, 128, 144)); // end of the flange
    side(face[3], face[4], QColor(120, 128, 144)); // side of the web

    QLinearGradient steel(4, 8, 20, 28);
    steel.setColorAt(0, QColor(205, 212, 224));
    steel.setColorAt(0.5, QColor(160, 168, 184));
    steel.setColorAt(1, QColor(185, 192, 206));
    p.setPen(edge);
    p.setBrush(steel);
    p.drawPolygon(face);

    // A warm rule underneath, the colour of a primer coat.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 120, 30));
    p.drawRect(QRectF(4, 29, 24, 1.5));
}

// The same icon at any size, for the desktop's icon theme.
QImage drawIconAt(int size)
{
    return drawnLarge(size, 4, [size](QPainter& p) {
        p.scale(size / 32.0, size / 32.0);
        drawIcon(p);
    });
}

bool writeDesktopIcons(const QString& source)
{
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const QString folder = source + QStringLiteral("/desktop/icons/hicolor/%1x%1/apps").arg(size);
        if (!QDir().mkpath(folder) || !drawIconAt(size).save(folder + QStringLiteral("/" TARBO_APP_ID ".png"), "PNG"))
            return false;
    }
    return true;
}

// --- The pointing hand ----------------------------------------------------------

// X is outline, o is the hand, anything else is transparent.
constexpr std::array<const char*, 24> kHand{
    "         XX         ", "        XooX        ", "        XooX        ", "        XooX        ",
    "        XooX        ", "        XooXXX      ", "        XooXooXXX   ", "        XooXooXooXX ",
    "        XooXooXooXoX", "    XX  XooXooXooXoX", "   XooX XooooooooooX", "   XoooXXooooooooooX",
    "    XoooXooooooooooX", "     XooXooooooooooX", "     XoooooooooooooX", "      XooooooooooooX",
    "      XooooooooooooX", "       XooooooooooX ", "       XooooooooooX ", "        XooooooooX  ",
    "        XooooooooX  ", "        XooooooooX  ", "        XXXXXXXXXX  ", "                    ",
};

QImage drawHand()
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const QPoint origin(2, 1);
    for (int row = 0; row < int(kHand.size()); ++row)
        for (int column = 0; kHand[row][column] != '\0'; ++column) {
            const char c = kHand[row][column];
            if (c == 'X')
                image.setPixel(origin + QPoint(column, row), qRgb(0, 0, 0));
            else if (c == 'o')
                image.setPixel(origin + QPoint(column, row), qRgb(255, 255, 255));
        }
    return image;
}

// The fingertip: the first painted pixel of the topmost painted row.
QPoint topmostPoint(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return {x, y};
    return {};
}

// --- The maker's logo: a tree drawn as a truss, in the firm's blue --------------

void drawLogo(QPainter& p)
{
    const QColor blue(0, 0, 192);
    QRadialGradient disc(20, 18, 30);
    disc.setColorAt(0, QColor(40, 60, 230));
    disc.setColorAt(1, blue);
    p.setPen(QPen(QColor(0, 0, 96), 1));
    p.setBrush(disc);
    p.drawEllipse(QRectF(1.5, 1.5, 45, 45));

    const QPen member(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(member);
    p.setBrush(Qt::NoBrush);
    // The crown: a triangle braced inside like a roof truss.
    const QPointF apex(24, 8), left(11, 30), right(37, 30);
    p.drawPolygon(QPolygonF{apex, left, right});
    const QPointF l1 = left + (apex - left) / 3, l2 = left + (apex - left) * 2 / 3;
    const QPointF r1 = right + (apex - right) / 3, r2 = right + (apex - right) * 2 / 3;
    p.setPen(QPen(Qt::white, 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(l2, r2);
    p.drawLine(l1, r1);
    p.drawLine(QPointF(24, 30), l1);
    p.drawLine(QPointF(24, 30), r1);
    p.drawLine(QPointF(24, 30), QPointF(24, l2.y()));
    // The trunk and the ground.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(22, 30, 4, 8));
    p.drawRoundedRect(QRectF(13, 38, 22, 2), 1, 1);
}

// --- The picture of a structure: a steel truss bridge over a river ---------------

class Camera {
public:
    Camera(QVector3D eye, QVector3D target, double focal, QPointF centre) : eye_(eye), focal_(focal), centre_(centre)
    {
        forward_ = (target - eye).normalized();
        right_ = QVector3D::crossProduct(forward_, QVector3D(0, 1, 0)).normalized();
        up_ = QVector3D::crossProduct(right_, forward_);
    }

    QPointF project(QVector3D point) const
    {
        const QVector3D d = point - eye_;
        const double depth = QVector3D::dotProduct(d, forward_);
        return {centre_.x() + focal_ * QVector3D::dotProduct(d, right_) / depth,
                centre_.y() - focal_ * QVector3D::dotProduct(d, up_) / depth};
    }
    double depth(QVector3D point) const { return QVector3D::dotProduct(point - eye_, forward_); }
    // A flat polygon, cut where it passes behind the viewer.
    QPolygonF project(const std::vector<QVector3D>& points) const
    {
        constexpr double nearest = 1;
        QPolygonF polygon;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const QVector3D a = points[i];
            const QVector3D b = points[(i + 1) % points.size()];
            const double da = depth(a), db = depth(b);
            if (da >= nearest)
                polygon << project(a);
            if ((da >= nearest) != (db >= nearest))
                polygon << project(a + (b - a) * float((nearest - da) / (db - da)));
        }
        return polygon;
    }

private:
    QVector3D eye_;
    QVector3D forward_, right_, up_;
    double focal_;
    QPointF centre_;
};

// The bridge runs along x from 0 to kSpan; its two trusses stand at z = 0 and
// z = kWidth, with the deck at y = 0.
constexpr double kSpan = 120, kWidth = 11, kHeight = 15;
constexpr int kPanels = 8;

QVector3D node(int panel, bool top, double z)
{
    return {float(kSpan * panel / kPanels), float(top ? kHeight : 0), float(z)};
}

void drawBox(QPainter& p, const Camera& camera, QVector3D low, QVector3D high, QColor colour)
{
    // The three faces a viewer standing in front and to the left can see.
    const QVector3D a(low.x(), low.y(), low.z()), b(high.x(), low.y(), low.z());
    const QVector3D c(high.x(), high.y(), low.z()), d(low.x(), high.y(), low.z());
    const QVector3D e(low.x(), high.y(), high.z()), f(high.x(), high.y(), high.z());
    const QVector3D g(low.x(), low.y(), high.z());
    p.setPen(QPen(colour.darker(160), 0.6));
    p.setBrush(colour.darker(125));
    p.drawPolygon(camera.project({a, d, e, g}));
    p.setBrush(colour.lighter(115));
    p.drawPolygon(camera.project({d, c, f, e}));
    p.setBrush(colour);
    p.drawPolygon(camera.project({a, b, c, d}));
}

void drawMember(QPainter& p, const Camera& camera, QVector3D from, QVector3D to, QColor colour, double thickness)
{
    const double depth = (camera.depth(from) + camera.depth(to)) / 2;
    p.setPen(QPen(colour, thickness * 420 / depth, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(camera.project(from), camera.project(to));
}

// A Pratt truss with inclined end posts: chords, posts and diagonals.
void drawTruss(QPainter& p, const Camera& camera, double z, QColor colour, double thickness)
{
    for (int i = 0; i < kPanels; ++i)
        drawMember(p, camera, node(i, false, z), node(i + 1, false, z), colour, thickness);
    for (int i = 1; i < kPanels - 1; ++i)
        drawMember(p, camera, node(i, true, z), node(i + 1, true, z), colour, thickness);
    drawMember(p, camera, node(0, false, z), node(1, true, z), colour, thickness * 1.1);
    drawMember(p, camera, node(kPanels, false, z), node(kPanels - 1, true, z), colour, thickness * 1.1);
    for (int i = 1; i < kPanels; ++i)
        drawMember(p, camera, node(i, false, z), node(i, true, z), colour, thickness * 0.7);
    for (int i = 1; i < kPanels - 1; ++i) {
        const bool leftHalf = i < kPanels / 2;
        drawMember(p, camera, node(leftHalf ? i : i + 1, true, z), node(leftHalf ? i + 1 : i, false, z), colour,
                   thickness * 0.6);
    }
}

QImage drawStructure()
{
    const int width = 520, height = 390;
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    const QVector3D eye(-45, 10, -80);
    const Camera camera(eye, {60, 3, 5}, 500, {width * 0.5, height * 0.42});
    const double horizon = camera.project(eye + QVector3D(6000, 0, 4000)).y();

    QLinearGradient sky(0, 0, 0, horizon);
    sky.setColorAt(0, QColor(70, 120, 190));
    sky.setColorAt(1, QColor(200, 220, 238));
    p.fillRect(QRectF(0, 0, width, horizon + 1), sky);

    // Clouds: soft white ellipses.
    p.setPen(Qt::NoPen);
    for (const QRectF& cloud : {QRectF(40, 40, 120, 26), QRectF(90, 30, 90, 30), QRectF(330, 70, 150, 24),
                                QRectF(380, 58, 80, 26), QRectF(220, 22, 70, 16)}) {
        QRadialGradient puff(cloud.center(), cloud.width() / 2);
        puff.setColorAt(0, QColor(255, 255, 255, 210));
        puff.setColorAt(1, QColor(255, 255, 255, 0));
        p.setBrush(puff);
        p.drawEllipse(cloud);
    }

    // Far hills along the horizon.
    QPainterPath hills;
    hills.moveTo(0, horizon);
    for (int x = 0; x <= width; x += 8)
        hills.lineTo(x, horizon - 22 - 14 * std::sin(x / 55.0) - 8 * std::sin(x / 17.0 + 1));
    hills.lineTo(width, horizon + 2);
    hills.lineTo(0, horizon + 2);
    p.setBrush(QColor(120, 140, 160));
    p.drawPath(hills);

    // The ground on either bank and the river between them.
    QLinearGradient ground(0, horizon, 0, height);
    ground.setColorAt(0, QColor(120, 150, 90));
    ground.setColorAt(1, QColor(70, 110, 50));
    p.fillRect(QRectF(0, horizon, width, height - horizon), ground);
    const double riverLow = -7, bankNear = 14, bankFar = 106;
    QLinearGradient water(0, horizon, 0, height);
    water.setColorAt(0, QColor(150, 180, 205));
    water.setColorAt(1, QColor(40, 80, 120));
    p.setBrush(water);
    p.drawPolygon(camera.project({{bankNear, float(riverLow), -3000},
                                  {bankFar, float(riverLow), -3000},
                                  {bankFar + 60, float(riverLow), 3000},
                                  {bankNear - 40, float(riverLow), 3000}}));
    // Ripples on the water.
    p.setPen(QPen(QColor(220, 235, 245, 120), 1));
    for (int i = 0; i < 14; ++i) {
        const float z = float(-20 + i * i * 6);
        const float x = float(bankNear + 10 + (i * 37) % 70);
        p.drawLine(camera.project(QVector3D(x, float(riverLow), z)),
                   camera.project(QVector3D(x + 8, float(riverLow), z)));
    }

    // Abutments on the banks and a pier under the middle panel point.
    const QColor concrete(185, 180, 170);
    drawBox(p, camera, {-8, float(riverLow), -2}, {4, 0, float(kWidth + 2)}, concrete);
    drawBox(p, camera, {float(kSpan) - 4, float(riverLow), -2}, {float(kSpan) + 8, 0, float(kWidth + 2)}, concrete);

    // The far truss first, paler with the distance; then the deck, the bracing
    // between the top chords, and the near truss over everything.
    const QColor steel(70, 80, 105);
    drawTruss(p, camera, kWidth, QColor(120, 128, 148), 0.45);
    p.setPen(QPen(QColor(60, 60, 66), 0.6));
    p.setBrush(QColor(95, 95, 100));
    p.drawPolygon(
        camera.project({{0, 0, 0}, {float(kSpan), 0, 0}, {float(kSpan), 0, float(kWidth)}, {0, 0, float(kWidth)}}));
    for (int i = 1; i < kPanels; ++i) {
        drawMember(p, camera, node(i, true, 0), node(i, true, kWidth), QColor(100, 108, 128), 0.35);
        if (i < kPanels - 1)
            drawMember(p, camera, node(i, true, 0), node(i + 1, true, kWidth), QColor(100, 108, 128), 0.25);
    }
    // The deck's edge: a dark fascia along the near side.
    drawMember(p, camera, {0, -0.6f, 0}, {float(kSpan), -0.6f, 0}, QColor(50, 50, 56), 0.9);
    drawTruss(p, camera, 0, steel, 0.55);
    // Handrail along the near side.
    drawMember(p, camera, {0, 1.2f, -0.3f}, {float(kSpan), 1.2f, -0.3f}, QColor(200, 70, 40), 0.12);

    p.end();
    return image;
}

// The pictures of the installation, the logo and the desktop's icons, into
// the source folder.
int drawPictures(const QString& source)
{
    const QString pictures = source + QStringLiteral("/data/Imagenes/");

    const QImage hand = drawHand();
    const bool written =
        writeFile(pictures + QStringLiteral("Tarbo32.ico"), iconFile(drawIconAt(32), IconFileType::Icon))
        && writeFile(pictures + QStringLiteral("H_point.cur"), iconFile(hand, IconFileType::Cursor, topmostPoint(hand)))
        && drawStructure().save(pictures + QStringLiteral("EstructuraA.jpg"), "JPG", 90)
        && drawnLarge(48, 4, drawLogo).save(source + QStringLiteral("/src/app/resources/logo.png"), "PNG")
        && writeDesktopIcons(source);
    if (!written) {
        std::fprintf(stderr, "make_pictures: could not write the pictures under %s\n", qPrintable(source));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return tarbo::bench::runOnFolder<QGuiApplication>(argc, argv, "make_pictures <source dir>", drawPictures);
}
