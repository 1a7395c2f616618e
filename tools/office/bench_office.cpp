// Times the program as its user sees it, against the office's own load of
// the same protected workbook, in one run on one office: from the click (or
// the office's call) to the window being mapped on the X display.
//
//   bench_office <application folder>
//
// The folder is a copy of the installation with a corporate edition, so that
// no message stands between Aceptar and the main window; HOME holds an office
// profile made beforehand and no office of it runs (scripts/bench_office.sh).

#include "widgets/twips.h"
#include "office/uno_support.h"
#include "workbooks/workbook_password.h"

#include "bench_support.h"

#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <cppuhelper/bootstrap.hxx>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <vector>

using namespace tarbo;
using namespace tarbo::bench;
using namespace css;
using css::uno::Reference;

namespace {

constexpr int kRounds = 7;
const QString kMainTitle = QStringLiteral("TARBO - Manual de Diseño y Cálculo Estructural");
const QString kWorkbook = QStringLiteral("1000UNID.xls");

[[noreturn]] void fail(const char* what)
{
    throw std::runtime_error(what);
}

// The X display as a user sees it: which top-level windows get mapped, when.
class Windows {
public:
    Windows() : connection_(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(connection_))
            fail("no X display");
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, 12, "_NET_WM_NAME"), nullptr);
        netWmName_ = atom ? atom->atom : XCB_ATOM_WM_NAME;
        free(atom);
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    ~Windows() { xcb_disconnect(connection_); }

    // Waits for a window whose title contains `title` to be mapped; the time
    // it was seen, or nothing within the bound.
    std::optional<xcb_window_t> waitMapped(const QString& title, int boundMs, QElapsedTimer* seen = nullptr)
    {
        QElapsedTimer bound;
        bound.start();
        while (bound.elapsed() < boundMs) {
            xcb_generic_event_t* event = xcb_poll_for_event(connection_);
            if (!event) {
                QThread::usleep(200);
                continue;
            }
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
            const xcb_window_t window = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
            free(event);
            if (mapped && titleOf(window).contains(title)) {
                if (seen)
                    seen->start();
                return window;
            }
        }
        return std::nullopt;
    }

    QPoint topLeft(xcb_window_t window)
    {
        xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
        const QPoint place = geometry ? QPoint(geometry->x, geometry->y) : QPoint();
        free(geometry);
        return place;
    }
    int height(xcb_window_t window)
    {
        xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
        const int result = geometry ? geometry->height : 0;
        free(geometry);
        return result;
    }

private:
    // The UTF-8 title where the window gives one, its plain one otherwise.
    QString titleOf(xcb_window_t window)
    {
        const QString title = property(window, netWmName_);
        return title.isEmpty() ? property(window, XCB_ATOM_WM_NAME) : title;
    }
    QString property(xcb_window_t window, xcb_atom_t atom)
    {
        xcb_get_property_reply_t* name = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
        QString title;
        if (name)
            title = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(name)), xcb_get_property_value_length(name));
        free(name);
        return title;
    }

    xcb_connection_t* connection_;
    xcb_window_t root_;
    xcb_atom_t netWmName_;
};

void xdotool(const QStringList& arguments)
{
    if (QProcess::execute(QStringLiteral("xdotool"), arguments) != 0)
        fail("xdotool failed");
}

// A click sent from here, as the pointer device would: the clock starts
// when it has reached the X server.
class Pointer {
public:
    Pointer() : display_(XOpenDisplay(nullptr))
    {
        if (!display_)
            fail("no X display");
    }
    ~Pointer() { XCloseDisplay(display_); }

    void moveTo(QPoint at)
    {
        XTestFakeMotionEvent(display_, -1, at.x(), at.y(), CurrentTime);
        XSync(display_, False);
    }
    void click(QElapsedTimer& clock)
    {
        XTestFakeButtonEvent(display_, 1, True, CurrentTime);
        XTestFakeButtonEvent(display_, 1, False, CurrentTime);
        XSync(display_, False);
        clock.start();
    }

private:
    ::Display* display_;
};

void keys(xcb_window_t window, const QStringList& names)
{
    xdotool(QStringList{"windowfocus", "--sync", QString::number(window)});
    xdotool(QStringList{"key", "--delay", "60"} + names);
}

// From `from` to the moment `to` was started, both running now.
double between(const QElapsedTimer& from, const QElapsedTimer& to)
{
    return (from.nsecsElapsed() - to.nsecsElapsed()) / 1e6;
}

// The office the program started, reached on the program's own pipe.
class OfficeOfProgram {
public:
    explicit OfficeOfProgram(qint64 programPid)
    {
        qputenv("URE_BOOTSTRAP", "vnd.sun.star.pathname:" TARBO_OFFICE_PROGRAM "/fundamentalrc");
        const Reference<uno::XComponentContext> local = cppu::defaultBootstrap_InitialComponentContext();
        const rtl::OUString url = "uno:pipe,name=" + office::toOUString(QStringLiteral("tarbo-%1-%2").arg(getuid()).arg(programPid))
                                  + ";urp;StarOffice.ComponentContext";
        const Reference<uno::XComponentContext> office(bridge::UnoUrlResolver::create(local)->resolve(url), uno::UNO_QUERY_THROW);
        desktop_ = frame::Desktop::create(office);
    }

    // The office's own load, shown: the password to open in the media
    // descriptor, nothing else.
    void plainLoad(const QString& file, const QString& password)
    {
        desktop_->loadComponentFromURL(office::fileUrl(file), "_blank", 0,
                                       office::properties({office::property("Password", uno::Any(office::toOUString(password)))}));
    }

    void end() { desktop_->terminate(); }

    void closeDocumentsOf(const QString& file)
    {
        const rtl::OUString url = office::fileUrl(QFileInfo(file).canonicalFilePath());
        const Reference<container::XEnumeration> components = desktop_->getComponents()->createEnumeration();
        while (components->hasMoreElements()) {
            const Reference<frame::XModel> model(components->nextElement(), uno::UNO_QUERY);
            if (model.is() && model->getURL() == url)
                Reference<util::XCloseable>(model, uno::UNO_QUERY_THROW)->close(true);
        }
    }

private:
    Reference<frame::XDesktop2> desktop_;
};

double residentMegabytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        fail("no /proc status");
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    }
    fail("no VmRSS");
}

struct Figures {
    double aceptar = 0;
    double firstAbrir = 0;
    std::vector<double> laterAbrir;
    std::vector<double> ownLoad;
    double memory = 0;
};

Figures measure(const QString& folder, QProcess& program)
{
    const QString file = folder + QStringLiteral("/Excel/") + kWorkbook;
    const WorkbookPasswords passwords = readWorkbookPasswords(folder);
    if (!passwords.toOpen)
        fail("no workbook password in tarbo.ini");
    Windows display;
    Pointer pointer;
    Figures figures;

    QElapsedTimer started, seen;
    started.start();
    program.start(folder + QStringLiteral("/tarbo"), {});
    if (!program.waitForStarted())
        fail("the program does not start");
    const std::optional<xcb_window_t> splash = display.waitMapped(QStringLiteral("Form1"), 10000);
    if (!splash)
        fail("no splash");
    QThread::msleep(std::max<qint64>(0, 2000 - started.elapsed()));

    // Aceptar, 2 s after start.
    pointer.moveTo(display.topLeft(*splash) + twipsRect(5280, 3240, 1095, 375).center());
    QElapsedTimer clicked;
    pointer.click(clicked);
    const std::optional<xcb_window_t> main = display.waitMapped(kMainTitle, 60000, &seen);
    if (!main)
        fail("no main window");
    figures.aceptar = between(clicked, seen);
    const QElapsedTimer mainShown = seen;

    QThread::msleep(1500);
    figures.memory = residentMegabytes(program.processId());

    // The index view, the first topic chosen from the keyboard, then Abrir
    // 3 s after the main window showed.
    keys(*main, {"alt+i", "b", "Tab", "Right", "Down", "Right", "Down"});
    const int menuBar = display.height(*main) - twipsRect(0, 0, 11820, 8100).height();
    const QPoint abrir = display.topLeft(*main) + QPoint(0, menuBar)
                         + twipsRect(3840 + 6600, 1920 + 5400, 1095, 375).center();
    QThread::msleep(std::max<qint64>(0, 3000 - mainShown.elapsed()));

    OfficeOfProgram office(program.processId());
    // From `trigger` (which starts the clock) to the workbook's window mapped;
    // the workbook is closed again afterwards.
    const auto untilShown = [&](const std::function<void(QElapsedTimer&)>& trigger, const char* failure) {
        QElapsedTimer clock;
        trigger(clock);
        if (!display.waitMapped(kWorkbook, 60000, &seen))
            fail(failure);
        const double time = between(clock, seen);
        office.closeDocumentsOf(file);
        QThread::msleep(500);
        return time;
    };
    const auto abrirOnce = [&] {
        xdotool({"windowraise", QString::number(*main)});
        pointer.moveTo(abrir);
        return untilShown([&](QElapsedTimer& clock) { pointer.click(clock); }, "Abrir showed no workbook");
    };
    const auto ownLoadOnce = [&] {
        return untilShown([&](QElapsedTimer& clock) {
            clock.start();
            office.plainLoad(file, *passwords.toOpen);
        }, "the office's own load showed no workbook");
    };

    figures.firstAbrir = abrirOnce();
    for (int round = 0; round < kRounds; ++round) {
        figures.laterAbrir.push_back(abrirOnce());
        figures.ownLoad.push_back(ownLoadOnce());
    }
    office.end();
    return figures;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_office <application folder>\n");
        return 2;
    }
    QProcess program;
    int status = 0;
    try {
        const Figures f = measure(QString::fromLocal8Bit(argv[1]), program);
        const double later = median(f.laterAbrir), own = median(f.ownLoad);
        std::printf("Aceptar 2 s after start -> main window, cold office: %7.0f ms   target <= 300 ms\n", f.aceptar);
        std::printf("First Abrir, 3 s after the main window:              %7.0f ms\n", f.firstAbrir);
        std::printf("Later Abrir (median of %d):                           %7.0f ms\n", kRounds, later);
        std::printf("  first / later:                                     %7.2f      target <= 1.5\n", f.firstAbrir / later);
        std::printf("Office's own load of the same file (median of %d):    %7.0f ms\n", kRounds, own);
        std::printf("  later Abrir / own load:                            %7.2f      target <= 1.1\n", later / own);
        std::printf("Program's resident memory in the home view:         %7.1f MB   target <= 50 MB\n", f.memory);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_office: %s\n", error.what());
        status = 1;
    } catch (const uno::Exception&) {
        std::fprintf(stderr, "bench_office: the office failed\n");
        status = 1;
    }
    program.terminate(); // the program's orderly end
    if (!program.waitForFinished(10000))
        program.kill();
    return status;
}
