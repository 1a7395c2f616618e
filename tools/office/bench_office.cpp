// Times the program as its user sees it, beside the office's own work on the
// same protected workbooks, on one X display: from the click or the key (or
// the office's call, or its start) to the window being mapped.
//
//   bench_office <application folder> <slow office>
//
// The folder is a copy of the installation with a corporate edition, so that
// no message stands between Aceptar and the main window. HOME holds an office
// profile made beforehand, and no office of it runs. The slow office is a
// stand-in that waits about five seconds and then starts the real one; the
// program is pointed at it through TARBO_SOFFICE, as the tests do
// (scripts/bench_office.sh makes both).

#include "handbook/catalogue.h"
#include "handbook/menu_table.h"
#include "office/office_process.h"
#include "office/uno_support.h"
#include "widgets/twips.h"
#include "workbooks/workbook_password.h"

#include "bench_support.h"

#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <cppuhelper/bootstrap.hxx>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QUrl>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

using namespace tarbo;
using namespace tarbo::bench;
using namespace css;
using css::uno::Reference;

namespace {

constexpr int kRounds = 7;
constexpr int kColdRounds = 3;
const QString kMainTitle = QStringLiteral("TARBO - Manual de Diseño y Cálculo Estructural");
const QString kWorkbook = QStringLiteral("1000UNID.xls");
const QString kPeerPipe = QStringLiteral("tarbo-bench-office");

[[noreturn]] void fail(const QString& what)
{
    throw std::runtime_error(what.toStdString());
}

// The X display as a user sees it: which top-level windows get mapped, when.
class Display {
public:
    Display() : connection_(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(connection_))
            fail("no X display");
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, 12, "_NET_WM_NAME"), nullptr);
        netWmName_ = atom ? atom->atom : XCB_ATOM_WM_NAME;
        free(atom);
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    ~Display() { xcb_disconnect(connection_); }

    // Forgets the windows mapped so far.
    void drain()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_))
            free(event);
    }

    // Waits for a window whose title contains `title` to be mapped; starts
    // `seen` at that moment.
    xcb_window_t waitMapped(const QString& title, int boundMs, QElapsedTimer* seen = nullptr)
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
        fail(QStringLiteral("no window titled %1").arg(title));
    }

    QRect geometry(xcb_window_t window)
    {
        xcb_get_geometry_reply_t* reply =
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
        const QRect place = reply ? QRect(reply->x, reply->y, reply->width, reply->height) : QRect();
        free(reply);
        return place;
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
            title = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(name)),
                                      xcb_get_property_value_length(name));
        free(name);
        return title;
    }

    xcb_connection_t* connection_;
    xcb_window_t root_;
    xcb_atom_t netWmName_;
};

// The pointer and the keyboard, as the devices would send them: the clock
// starts when the last event has reached the X server.
class Input {
public:
    Input() : display_(XOpenDisplay(nullptr))
    {
        if (!display_)
            fail("no X display");
    }
    ~Input() { XCloseDisplay(display_); }

    void click(QPoint at, QElapsedTimer& clock)
    {
        XTestFakeMotionEvent(display_, -1, at.x(), at.y(), CurrentTime);
        XTestFakeButtonEvent(display_, 1, True, CurrentTime);
        XTestFakeButtonEvent(display_, 1, False, CurrentTime);
        XSync(display_, False);
        clock.start();
    }
    // Types `keys` into a window (X key names, "alt+" for Alt), the clock
    // starting with the last.
    void raise(xcb_window_t window)
    {
        XRaiseWindow(display_, window);
        XSync(display_, False);
    }
    void type(xcb_window_t window, const QStringList& keys, QElapsedTimer& clock)
    {
        XSetInputFocus(display_, window, RevertToParent, CurrentTime);
        XSync(display_, False);
        for (qsizetype i = 0; i < keys.size(); ++i) {
            if (i > 0)
                QThread::msleep(30); // a menu opens before its item is chosen
            tap(keys[i], clock);
        }
    }

private:
    // One key, by its name ("Return", "u") or with Alt ("alt+f").
    void tap(const QString& key, QElapsedTimer& clock)
    {
        const bool alt = key.startsWith(QLatin1String("alt+"));
        const QByteArray name = (alt ? key.mid(4) : key).toLatin1();
        const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(name.constData()));
        const KeyCode altCode = XKeysymToKeycode(display_, XK_Alt_L);
        if (alt)
            XTestFakeKeyEvent(display_, altCode, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, False, CurrentTime);
        if (alt)
            XTestFakeKeyEvent(display_, altCode, False, CurrentTime);
        XSync(display_, False);
        clock.start();
    }

    ::Display* display_;
};

// The keys that choose a command of the menu bar: Alt and the letter of its
// menu, then down and right through the submenus to it, and Return.
QStringList menuKeys(const QString& commandName)
{
    const std::span<const MenuRow> table = menuTable();
    std::size_t row = 0;
    while (row < table.size() && table[row].objectName() != commandName)
        ++row;
    if (row == table.size())
        fail(QStringLiteral("no command %1").arg(commandName));
    std::vector<std::size_t> path{row};
    for (std::size_t i = row; i-- > 0;) {
        if (table[i].depth < table[path.back()].depth)
            path.push_back(i);
    }
    std::reverse(path.begin(), path.end());
    const QString menu = QString::fromUtf8(table[path[0]].caption);
    QStringList keys{QStringLiteral("alt+") + menu.at(menu.indexOf(u'&') + 1).toLower()};
    for (std::size_t level = 1; level < path.size(); ++level) {
        int place = 0;
        for (std::size_t i = path[level - 1] + 1; i < path[level]; ++i)
            place += table[i].depth == table[path[level]].depth && !table[i].isSeparator();
        for (int down = 0; down < place; ++down)
            keys << QStringLiteral("Down");
        keys << (level + 1 < path.size() ? QStringLiteral("Right") : QStringLiteral("Return"));
    }
    return keys;
}

// An office reached on a pipe, waiting for it to answer.
class Office {
public:
    Office(const QString& pipe, int boundMs)
    {
        static const Reference<uno::XComponentContext> local = [] {
            qputenv("URE_BOOTSTRAP", "vnd.sun.star.pathname:" TARBO_OFFICE_PROGRAM "/fundamentalrc");
            return cppu::defaultBootstrap_InitialComponentContext();
        }();
        const rtl::OUString url = "uno:pipe,name=" + office::toOUString(pipe) + ";urp;StarOffice.ComponentContext";
        QElapsedTimer bound;
        bound.start();
        for (;;) {
            try {
                const Reference<uno::XComponentContext> context(bridge::UnoUrlResolver::create(local)->resolve(url),
                                                                uno::UNO_QUERY_THROW);
                desktop_ = frame::Desktop::create(context);
                return;
            } catch (const uno::Exception&) {
                if (bound.elapsed() > boundMs)
                    fail(QStringLiteral("no office answers on %1").arg(pipe));
                QThread::msleep(10);
            }
        }
    }

    // The office's own load, shown: the password to open in the media
    // descriptor, nothing else.
    void load(const QString& file, const QString& password)
    {
        desktop_->loadComponentFromURL(
            office::fileUrl(file), "_blank", 0,
            office::properties({office::property("Password", uno::Any(office::toOUString(password)))}));
    }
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
    void end()
    {
        try {
            desktop_->terminate();
        } catch (const uno::Exception&) {
        }
    }

private:
    Reference<frame::XDesktop2> desktop_;
};

// Every office of the bench's home, whatever it is doing, ended; the next
// scenario starts with none.
void endOffices()
{
    const QByteArray home = "HOME=" + qgetenv("HOME");
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(entry));
        QFile environment(QStringLiteral("/proc/%1/environ").arg(entry));
        if (entry.toInt() > 0 && entry.toInt() != getpid() && command.open(QIODevice::ReadOnly)
            && environment.open(QIODevice::ReadOnly) && command.readAll().contains("soffice")
            && environment.readAll().split('\0').contains(home))
            kill(entry.toInt(), SIGKILL);
    }
    QThread::msleep(500);
}

// The office started as a user would, with no window of its own, accepting
// the bench's calls.
void startOffice(QProcess& office)
{
    office.setProgram(office::defaultOfficeProgram());
    office.setArguments(
        {"--nodefault", "--norestore", "--nologo", QStringLiteral("--accept=pipe,name=%1;urp;").arg(kPeerPipe)});
    office.setStandardOutputFile(QProcess::nullDevice());
    office.setStandardErrorFile(QProcess::nullDevice());
    office.start();
    if (!office.waitForStarted())
        fail("the office does not start");
}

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

// From `from` to the moment `to` was started, both running now.
double between(const QElapsedTimer& from, const QElapsedTimer& to)
{
    return (from.nsecsElapsed() - to.nsecsElapsed()) / 1e6;
}

// The program on the application folder, ended in order when done with.
class Program {
public:
    explicit Program(const QString& folder, const QString& office = {}) : folder_(folder)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (!office.isEmpty())
            environment.insert(QStringLiteral("TARBO_SOFFICE"), office);
        process_.setProcessEnvironment(environment);
        started_.start();
        process_.start(folder + QStringLiteral("/tarbo"), {});
        if (!process_.waitForStarted())
            fail("the program does not start");
    }
    ~Program()
    {
        process_.terminate();
        if (!process_.waitForFinished(15000))
            process_.kill();
        endOffices();
    }

    qint64 pid() const { return process_.processId(); }
    const QElapsedTimer& started() const { return started_; }
    // Aceptar on the splash once `afterStartMs` have passed since the start:
    // the main window, and the time it took.
    xcb_window_t handOver(Display& display, Input& input, int afterStartMs, double* tookMs = nullptr)
    {
        const xcb_window_t splash = display.waitMapped(QStringLiteral("Form1"), 20000);
        QThread::msleep(std::max<qint64>(0, afterStartMs - started_.elapsed()));
        QElapsedTimer clicked, seen;
        input.click(display.geometry(splash).topLeft() + twipsRect(5280, 3240, 1095, 375).center(), clicked);
        const xcb_window_t main = display.waitMapped(kMainTitle, 60000, &seen);
        if (tookMs)
            *tookMs = between(clicked, seen);
        return main;
    }
    // The office the program started, on the program's own pipe.
    Office office() const { return Office(QStringLiteral("tarbo-%1-%2").arg(getuid()).arg(pid()), 60000); }

private:
    QString folder_;
    QElapsedTimer started_;
    QProcess process_;
};

struct Figures {
    double aceptarSlowOffice = 0;
    double aceptar = 0;
    double memory = 0;
    double firstAbrir = 0;
    std::vector<double> laterAbrir;
    std::vector<double> ownLoad;
    std::vector<double> topics;
    std::vector<double> ownTopics;
    std::vector<double> coldPath;
    std::vector<double> ownColdLoad;
};

class Bench {
public:
    Bench(QString folder, QString slowOffice)
        : folder_(std::move(folder)), slowOffice_(std::move(slowOffice)), passwords_(readWorkbookPasswords(folder_))
    {
        if (!passwords_.toOpen)
            fail("no workbook password in tarbo.ini");
    }

    // Aceptar 2 s after start, with an office that is still starting.
    void aceptarWithASlowOffice()
    {
        endOffices();
        display_.drain();
        Program program(folder_, slowOffice_);
        program.handOver(display_, input_, 2000, &figures_.aceptarSlowOffice);
    }

    // Aceptar 2 s after start; the first topic chosen in the index and Abrir
    // 3 s after the main window showed; then Abrir again, beside the office's
    // own load of the same workbook.
    void abrirBesideTheOfficesOwnLoad()
    {
        endOffices();
        display_.drain();
        Program program(folder_);
        const xcb_window_t main = program.handOver(display_, input_, 2000, &figures_.aceptar);
        QElapsedTimer mainShown;
        mainShown.start();
        QThread::msleep(1500);
        figures_.memory = residentMegabytes(program.pid());

        QElapsedTimer unused;
        input_.type(main, {"alt+i", "b", "Right", "Down", "Right", "Down"}, unused);
        const QRect window = display_.geometry(main);
        const int menuBar = window.height() - twipsRect(0, 0, 11820, 8100).height();
        const QPoint abrir =
            window.topLeft() + QPoint(0, menuBar) + twipsRect(3840 + 6600, 1920 + 5400, 1095, 375).center();
        QThread::msleep(std::max<qint64>(0, 3000 - mainShown.elapsed()));

        Office office = program.office();
        const QString file = workbook(kWorkbook);
        const auto untilShown = [&](const std::function<void(QElapsedTimer&)>& trigger) {
            QElapsedTimer clock, seen;
            trigger(clock);
            display_.waitMapped(kWorkbook, 60000, &seen);
            const double time = between(clock, seen);
            office.closeDocumentsOf(file);
            QThread::msleep(500);
            return time;
        };
        const auto abrirOnce = [&] {
            input_.raise(main);
            return untilShown([&](QElapsedTimer& clock) { input_.click(abrir, clock); });
        };
        figures_.firstAbrir = abrirOnce();
        for (int round = 0; round < kRounds; ++round) {
            figures_.laterAbrir.push_back(abrirOnce());
            figures_.ownLoad.push_back(untilShown([&](QElapsedTimer& clock) {
                clock.start();
                office.load(file, *passwords_.toOpen);
            }));
        }
        office.end();
    }

    // The 58 topics from their menu commands, one after another, each left
    // open; then the office's own load of the same workbooks, in the same
    // order, in an office of its own.
    void topicsOneAfterAnother()
    {
        endOffices();
        display_.drain();
        {
            Program program(folder_);
            const xcb_window_t main = program.handOver(display_, input_, 0);
            Office office = program.office();
            QThread::msleep(3000); // the office's start and warm-up are over
            for (const CatalogueEntry& topic : catalogue()) {
                if (!topic.isTopic())
                    continue;
                QElapsedTimer chosen, seen;
                input_.type(main, menuKeys(commandOpeningTopic(QString::fromUtf8(topic.key))), chosen);
                display_.waitMapped(QStringLiteral("TARBO - ") + QString::fromUtf8(topic.workbook), 60000, &seen);
                figures_.topics.push_back(between(chosen, seen));
            }
            office.end();
        }
        display_.drain();
        QProcess peer;
        startOffice(peer);
        Office office(kPeerPipe, 60000);
        for (const CatalogueEntry& topic : catalogue()) {
            if (!topic.isTopic())
                continue;
            QElapsedTimer clock, seen;
            clock.start();
            office.load(workbook(QString::fromUtf8(topic.workbook)), *passwords_.toOpen);
            display_.waitMapped(QString::fromUtf8(topic.workbook), 60000, &seen);
            figures_.ownTopics.push_back(between(clock, seen));
        }
        office.end();
        peer.waitForFinished(15000);
        endOffices();
    }

    // A user who clicks at once, with no office running: launch, Aceptar as
    // soon as the splash shows, Unidades as soon as the main window shows, its
    // window mapped. Beside it, the office's own cold load of the workbook,
    // from its start.
    void coldPath()
    {
        for (int round = 0; round < kColdRounds; ++round) {
            endOffices();
            display_.drain();
            {
                Program program(folder_);
                const xcb_window_t main = program.handOver(display_, input_, 0);
                QElapsedTimer unused, seen;
                input_.type(main, menuKeys(QStringLiteral("mnuUnidades")), unused);
                display_.waitMapped(QStringLiteral("TARBO - ") + kWorkbook, 60000, &seen);
                figures_.coldPath.push_back(between(program.started(), seen));
                program.office().end();
            }
            endOffices();
            display_.drain();
            QElapsedTimer started, seen;
            started.start();
            QProcess peer;
            startOffice(peer);
            Office office(kPeerPipe, 60000);
            office.load(workbook(kWorkbook), *passwords_.toOpen);
            display_.waitMapped(kWorkbook, 60000, &seen);
            figures_.ownColdLoad.push_back(between(started, seen));
            office.end();
            peer.waitForFinished(15000);
        }
        endOffices();
    }

    const Figures& figures() const { return figures_; }

private:
    QString workbook(const QString& file) const { return folder_ + QStringLiteral("/Excel/") + file; }

    QString folder_;
    QString slowOffice_;
    WorkbookPasswords passwords_;
    Display display_;
    Input input_;
    Figures figures_;
};

std::vector<double> firstTen(const std::vector<double>& times)
{
    return {times.begin(), times.begin() + std::min<std::size_t>(10, times.size())};
}

std::vector<double> lastTen(const std::vector<double>& times)
{
    return {times.end() - std::min<std::size_t>(10, times.size()), times.end()};
}

void print(const Figures& f)
{
    const auto line = [](const char* what, double value, const char* unit, const char* target) {
        const int decimals = unit[0] == 'x' ? 2 : unit[0] == 'M' ? 1 : 0;
        std::printf("%-62s %8.*f %-3s %s\n", what, decimals, value, unit, target);
    };
    const double later = median(f.laterAbrir), own = median(f.ownLoad);
    line("Aceptar 2 s after start -> main window, office starting ~5 s:", f.aceptarSlowOffice, "ms",
         "target <= 300 ms");
    line("Aceptar 2 s after start -> main window, cold office:", f.aceptar, "ms", "target <= 300 ms");
    line("Program's resident memory in the home view:", f.memory, "MB", "target <= 50 MB");
    line("First Abrir, 3 s after the main window:", f.firstAbrir, "ms", "");
    line("Later Abrir (median of 7):", later, "ms", "");
    line("  first / later:", f.firstAbrir / later, "x", "target <= 1.5");
    line("Office's own load of the same file (median of 7):", own, "ms", "");
    line("  later Abrir / own load:", later / own, "x", "target <= 1.1");
    const double topicsFirst = median(firstTen(f.topics)), ownFirst = median(firstTen(f.ownTopics));
    const double topicsLast = median(lastTen(f.topics)), ownLast = median(lastTen(f.ownTopics));
    line("58 topics from their commands, first ten (median):", topicsFirst, "ms", "");
    line("  office's own visible load, same workbooks, first ten:", ownFirst, "ms", "");
    line("  ratio:", topicsFirst / ownFirst, "x", "target <= 1.1");
    line("58 topics from their commands, last ten (median):", topicsLast, "ms", "");
    line("  office's own visible load, same workbooks, last ten:", ownLast, "ms", "");
    line("  ratio:", topicsLast / ownLast, "x", "target <= 1.1");
    line("58 topics, worst:", worst(f.topics), "ms", "");
    line("  office's own, worst:", worst(f.ownTopics), "ms", "");
    line("  ratio:", worst(f.topics) / worst(f.ownTopics), "x", "target <= 2");
    line("Cold path, launch -> Aceptar -> Unidades -> window (median of 3):", median(f.coldPath), "ms", "");
    line("  office's own cold load of the workbook, from its start:", median(f.ownColdLoad), "ms", "");
    line("  ratio:", median(f.coldPath) / median(f.ownColdLoad), "x", "target <= 1.1");
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_office <application folder> <slow office>\n");
        return 2;
    }
    try {
        Bench bench(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
        std::fprintf(stderr, "Aceptar with a slow office...\n");
        bench.aceptarWithASlowOffice();
        std::fprintf(stderr, "Abrir beside the office's own load...\n");
        bench.abrirBesideTheOfficesOwnLoad();
        std::fprintf(stderr, "The 58 topics, one after another...\n");
        bench.topicsOneAfterAnother();
        std::fprintf(stderr, "The cold path...\n");
        bench.coldPath();
        print(bench.figures());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_office: %s\n", error.what());
        endOffices();
        return 1;
    } catch (const uno::Exception&) {
        std::fprintf(stderr, "bench_office: the office failed\n");
        endOffices();
        return 1;
    }
    return 0;
}
