#include "desktop/launch_focus.h"

#include "desktop/desktop_windows.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <qpa/qplatformnativeinterface.h>

namespace tarbo {

namespace {

bool onX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// The toolkit's own functions, found by name: their kinds of pointer are
// generic, the functions are not.
template <typename Function, typename Generic>
Function toolkitFunction(Generic generic)
{
    return reinterpret_cast<Function>(reinterpret_cast<void*>(generic));
}

// The toolkit's X11 connection takes the next startup id to put on a window
// it shows, and the time that its next activation of a window carries.
void setNextStartupId(const QByteArray& startupId)
{
    using SetStartupId = void (*)(const char*);
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    if (auto set = toolkitFunction<SetStartupId>(native->nativeResourceFunctionForIntegration("setstartupid")))
        set(startupId.constData());
}

void setUserTime(quint32 time)
{
    using SetTime = void (*)(QScreen*, quint32);
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    for (const char* resource : {"setapptime", "setappusertime"}) {
        if (auto set = toolkitFunction<SetTime>(native->nativeResourceFunctionForScreen(resource)))
            set(QGuiApplication::primaryScreen(), time);
    }
}

} // namespace

void takeLaunch(const QString& startupId, const QString& activationToken)
{
    // The toolkit hands the token on at its next activation of a window.
    if (!activationToken.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", activationToken.toUtf8());
    if (startupId.isEmpty() || !onX11())
        return;
    if (const std::optional<quint32> time = launchTime(startupId))
        setUserTime(*time);
    setNextStartupId(startupId.toUtf8());
}

void endLaunch(const QString& startupId)
{
    if (startupId.isEmpty() || !onX11())
        return;
    // A window shown later is not this launch's.
    setNextStartupId(QByteArray());
    announceLaunchEnded(startupId);
}

std::optional<quint32> launchTime(const QString& startupId)
{
    static const QRegularExpression time(QStringLiteral("_TIME(\\d+)$"));
    const QRegularExpressionMatch match = time.match(startupId);
    bool valid = false;
    const quint32 value = match.hasMatch() ? match.captured(1).toUInt(&valid) : 0;
    return valid && value != 0 ? std::optional(value) : std::nullopt;
}

} // namespace tarbo
