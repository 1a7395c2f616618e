/*
 * Keeps the window's state in one QSettings object, where each getter reads the key its setter
 * writes and an absent key comes back as nothing, false, an empty value or the caller's default.
 */
#include "help_file/help_settings.h"

#include <QUrl>

namespace tarbo {

namespace {

const QString kGeometry = QStringLiteral("window/geometry");
const QString kMaximized = QStringLiteral("window/maximized");
const QString kSplitter = QStringLiteral("window/splitter");
const QString kZoom = QStringLiteral("page/zoom");

// Settings take "/" as a separator of groups: a help file's path is one key.
QString lastPageKey(const QString& helpPath)
{
    // "/a/b.chm" becomes "%2Fa%2Fb.chm". The encoded form is plain ASCII, so Latin-1 loses
    // nothing.
    return QStringLiteral("lastPages/") + QString::fromLatin1(QUrl::toPercentEncoding(helpPath));
}

} // namespace

HelpSettings::HelpSettings() : settings_(QSettings::UserScope, QStringLiteral("tarbo"), QStringLiteral("ayuda")) {}

std::optional<QRect> HelpSettings::geometry() const
{
    const QRect geometry = settings_.value(kGeometry).toRect();
    // An absent key gives a null rectangle, which is not valid, so a first run and an empty stored
    // rectangle both come back as nothing.
    return geometry.isValid() ? std::optional(geometry) : std::nullopt;
}

bool HelpSettings::maximized() const
{
    return settings_.value(kMaximized, false).toBool();
}

void HelpSettings::setGeometry(const QRect& geometry, bool maximized)
{
    settings_.setValue(kGeometry, geometry);
    settings_.setValue(kMaximized, maximized);
}

QByteArray HelpSettings::splitter() const
{
    return settings_.value(kSplitter).toByteArray();
}

void HelpSettings::setSplitter(const QByteArray& state)
{
    settings_.setValue(kSplitter, state);
}

int HelpSettings::zoom(int otherwise) const
{
    // The default stands in only while the key is absent; the range of a stored value is not
    // checked here.
    return settings_.value(kZoom, otherwise).toInt();
}

void HelpSettings::setZoom(int percent)
{
    settings_.setValue(kZoom, percent);
}

QString HelpSettings::lastPage(const QString& helpPath) const
{
    return settings_.value(lastPageKey(helpPath)).toString();
}

void HelpSettings::setLastPage(const QString& helpPath, const QString& page)
{
    settings_.setValue(lastPageKey(helpPath), page);
}

} // namespace tarbo
