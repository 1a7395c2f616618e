#include "screen_reader_session.h"

#include "support/case_failure.h"
#include "support/x_desktop.h"

#include <QDBusConnection>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tarbo::test {

namespace {

// Orca takes seconds to start and, on a busy machine, to speak; a line that has not come in this long
// will not come.
constexpr int kStartMs = 90'000;
constexpr int kSpeechMs = 60'000;
// A key that the screen reader does not take within this long (a shortcut's key, which the program
// keeps to itself) is not waited for any longer.
constexpr int kKeyMs = 10'000;

const QString kScreenReaderOn = QStringLiteral("Screen reader on.");

// "12:00:00.000000 - SPEECH OUTPUT: 'Abrir push button.'{'established': False}": the spoken text, and
// after it the voice Orca chose, when it says. A text of several lines (a message box's) takes as many
// lines of the log.
const QString kSpeechBegins = QStringLiteral("SPEECH OUTPUT: '");
const QRegularExpression kSpeech(QStringLiteral(R"re(SPEECH OUTPUT: '(.*)'(?: voice=\S+)?\s*(?:\{.*\})?\s*$)re"),
                                 QRegularExpression::DotMatchesEverythingOption);
constexpr int kLongestSpeech = 100; // lines

bool run(const QString& program, const QStringList& arguments, int timeoutMs = 5000)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void end(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

// The name of this session's connection to its own bus, apart from any other of this test program.
QString connectionName(const void* session)
{
    return QStringLiteral("screen-reader-session-%1").arg(quintptr(session));
}

} // namespace

// The daemons that the buses start leave their parents at once: they come to this program, to be
// reaped as they end, rather than to a first process that may never reap them.
ScreenReaderSession::ScreenReaderSession()
{
    prctl(PR_SET_CHILD_SUBREAPER, 1);
}

ScreenReaderSession::~ScreenReaderSession()
{
    endAll();
}

QProcessEnvironment ScreenReaderSession::sessionEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR",
                             "AT_SPI_BUS_ADDRESS", "DBUS_SESSION_BUS_ADDRESS"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), home_.path());
    if (!sessionBus_.isEmpty())
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sessionBus_);
    if (!accessibilityBus_.isEmpty())
        environment.insert(QStringLiteral("AT_SPI_BUS_ADDRESS"), accessibilityBus_);
    return environment;
}

bool ScreenReaderSession::start(const QStringList& editions)
{
    if (run(QStringLiteral("pgrep"),
            {QStringLiteral("-u"), QString::number(getuid()), QStringLiteral("-x"), QStringLiteral("orca")})) {
        // Orca runs one screen reader per user and would end the user's own to start this one.
        QTest::qSkip("a screen reader (Orca) of this user is running already", __FILE__, __LINE__);
        return false;
    }
    if (!startBuses() || !startScreenReader())
        return false;

    // Without the office: the program starts the office early, and an office starting on a busy machine
    // takes the processor and the display for many seconds, while what is tested here is the program's
    // own windows; Abrir then says that Calc is not installed, which is a message box to hear.
    program_ = std::make_unique<InstalledProgram>(InstalledProgram::Office::NoPlugin);
    for (const QString& edition : editions) {
        QDir().mkpath(program_->path(QStringLiteral("/Corporativas")));
        QFile file(program_->path(QStringLiteral("/Corporativas/") + edition));
        if (!file.open(QIODevice::WriteOnly)) {
            failCase(QStringLiteral("cannot make the edition %1").arg(file.fileName()));
            return false;
        }
    }
    // The program finds the accessibility bus as on a desktop, through the session: Qt 6.4 given the
    // bus's address in AT_SPI_BUS_ADDRESS connects to it but never registers the program there.
    program_->setEnvironment(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sessionBus_);
    program_->setEnvironment(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    if (!program_->start()) {
        failCase(QStringLiteral("the program did not start"));
        return false;
    }
    return true;
}

bool ScreenReaderSession::startBuses()
{
    sessionBusDaemon_.setProcessEnvironment(sessionEnvironment());
    sessionBusDaemon_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                            QStringLiteral("--print-address=1")});
    if (!sessionBusDaemon_.waitForStarted()
        || !QTest::qWaitFor([this] { return sessionBusDaemon_.canReadLine(); }, kStartMs)) {
        failCase(QStringLiteral("no D-Bus session: %1").arg(sessionBusDaemon_.errorString()));
        return false;
    }
    sessionBus_ = QString::fromUtf8(sessionBusDaemon_.readLine()).trimmed();

    accessibilityBusLauncher_.setProcessEnvironment(sessionEnvironment());
    accessibilityBusLauncher_.start(QStringLiteral("/usr/libexec/at-spi-bus-launcher"),
                                    {QStringLiteral("--launch-immediately")});
    QDBusConnection bus = QDBusConnection::connectToBus(sessionBus_, connectionName(this));
    const bool launched = QTest::qWaitFor(
        [&] {
            const QDBusReply<QString> address =
                bus.call(QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                        QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")));
            accessibilityBus_ = address.isValid() ? address.value() : QString();
            return !accessibilityBus_.isEmpty();
        },
        kStartMs);
    QDBusConnection::disconnectFromBus(connectionName(this));
    if (!launched) {
        failCase(QStringLiteral("no accessibility bus: %1").arg(accessibilityBusLauncher_.errorString()));
        return false;
    }
    return true;
}

// Orca writes what it speaks to its debug file, a line at a time to a terminal but in blocks of 8 KB
// to a file or a pipe: it writes to a terminal of the session's own, read as it comes. Without a speech
// server Orca still logs every line (say-all included) at once, whatever synthesizer the machine has.
bool ScreenReaderSession::startScreenReader()
{
    terminal_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (terminal_ < 0 || grantpt(terminal_) != 0 || unlockpt(terminal_) != 0) {
        failCase(
            QStringLiteral("no terminal for the screen reader's log: %1").arg(QString::fromLocal8Bit(strerror(errno))));
        return false;
    }
    terminalReader_ = std::make_unique<QSocketNotifier>(terminal_, QSocketNotifier::Read);
    QObject::connect(terminalReader_.get(), &QSocketNotifier::activated, terminalReader_.get(),
                     [this] { readScreenReader(); });

    QProcessEnvironment environment = sessionEnvironment();
    environment.insert(QStringLiteral("SPEECHD_CMD"), home_.filePath(QStringLiteral("no-speech-dispatcher")));
    environment.insert(QStringLiteral("SPEECHD_ADDRESS"),
                       QStringLiteral("unix_socket:") + home_.filePath(QStringLiteral("no-speech-dispatcher")));
    screenReader_.setProcessEnvironment(environment);
    screenReader_.setStandardOutputFile(QString::fromLocal8Bit(ptsname(terminal_)));
    screenReader_.setStandardErrorFile(QProcess::nullDevice());
    screenReader_.start(QStringLiteral("orca"), {QStringLiteral("--debug-file=/dev/stdout")});
    if (!QTest::qWaitFor(
            [this] { return spoken_.contains(kScreenReaderOn) || screenReader_.state() == QProcess::NotRunning; },
            kStartMs)
        || !spoken_.contains(kScreenReaderOn)) {
        failCase(QStringLiteral("Orca did not start: %1").arg(screenReader_.errorString()));
        return false;
    }
    return true;
}

void ScreenReaderSession::readScreenReader()
{
    char chunk[65536];
    for (ssize_t got; (got = read(terminal_, chunk, sizeof chunk)) > 0;)
        unread_.append(chunk, got);
    qsizetype end;
    while ((end = unread_.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(unread_.left(end)).trimmed();
        unread_.remove(0, end + 1);
        if (line.startsWith(QLatin1String("^^^^^ PROCESS ATSPI_KEY_PRESSED_EVENT")))
            ++keysPressed_;
        else if (line.startsWith(QLatin1String("^^^^^ PROCESS ATSPI_KEY_RELEASED_EVENT")))
            ++keysReleased_;
        else if (line.contains(kSpeechBegins) || !speaking_.isEmpty())
            readSpeech(line);
    }
}

void ScreenReaderSession::readSpeech(const QString& line)
{
    speaking_.append(line);
    const QRegularExpressionMatch spoken = kSpeech.match(speaking_.join(QLatin1Char('\n')));
    if (spoken.hasMatch())
        spoken_.append(spoken.captured(1).trimmed());
    if (spoken.hasMatch() || speaking_.size() == kLongestSpeech)
        speaking_.clear();
}

// The program hands each key to the screen reader and holds it until the reader answers, for 100 ms at
// most: then it takes the key itself, and a late answer is taken for the next key's. Typing a key only
// once the reader has taken the one before keeps every key in its place; a modifier is held down until
// the key that goes with it is taken.
void ScreenReaderSession::type(const QStringList& keys)
{
    const QString xdotool = QStringLiteral("xdotool");
    for (const QString& chord : keys) {
        QStringList parts = chord.split(QLatin1Char('+'));
        const QString key = parts.takeLast();
        for (const QString& modifier : std::as_const(parts)) {
            const qsizetype taken = keysPressed_ + keysReleased_;
            run(xdotool, {QStringLiteral("keydown"), modifier});
            waitForKeyTaken(taken + 1);
        }
        const qsizetype taken = keysPressed_ + keysReleased_;
        run(xdotool, {QStringLiteral("key"), key});
        // With a modifier, a key that makes a shortcut reaches the reader only in part.
        waitForKeyTaken(taken + (parts.isEmpty() ? 2 : 1));
        for (auto modifier = parts.crbegin(); modifier != parts.crend(); ++modifier) {
            const qsizetype released = keysPressed_ + keysReleased_;
            run(xdotool, {QStringLiteral("keyup"), *modifier});
            waitForKeyTaken(released + 1);
        }
    }
}

void ScreenReaderSession::waitForKeyTaken(qsizetype events)
{
    static_cast<void>(QTest::qWaitFor([&] { return keysPressed_ + keysReleased_ >= events; }, kKeyMs));
}

bool ScreenReaderSession::focusWindow(const QString& title)
{
    std::optional<XWindow> window;
    if (!QTest::qWaitFor([&] { return (window = program_->window(title)).has_value(); }, kSpeechMs)) {
        failCase(QStringLiteral("no window \"%1\" on screen").arg(title));
        return false;
    }
    return run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window->id});
}

bool ScreenReaderSession::heard(qsizetype from, const QStringList& texts)
{
    qsizetype at = from;
    for (const QString& text : texts) {
        const auto find = [&] {
            for (qsizetype line = at; line < spoken_.size(); ++line) {
                if (spoken_.at(line).contains(text)) {
                    at = line; // the next text may follow in the same line
                    return true;
                }
            }
            return false;
        };
        if (!QTest::qWaitFor(find, kSpeechMs)) {
            failCase(QStringLiteral("not heard: \"%1\"; heard since: %2")
                         .arg(text, spokenSince(from).join(QStringLiteral(" | "))));
            return false;
        }
    }
    return true;
}

QStringList ScreenReaderSession::walk()
{
    startWalking(0);
    return walkingEnded();
}

void ScreenReaderSession::startWalking(int seconds)
{
    QProcessEnvironment environment = sessionEnvironment();
    walker_.setProcessEnvironment(environment);
    QStringList arguments{QStringLiteral(TARBO_SOURCE_DIR "/tests/walk_accessible_tree.py"), QStringLiteral("tarbo")};
    if (seconds > 0)
        arguments << QStringLiteral("--seconds") << QString::number(seconds);
    walker_.start(QStringLiteral("/usr/bin/python3"), arguments);
}

QStringList ScreenReaderSession::walkingEnded()
{
    if (!walker_.waitForFinished(kStartMs * 2))
        end(walker_);
    const QString output = QString::fromUtf8(walker_.readAllStandardOutput() + walker_.readAllStandardError());
    return output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// What the session started, last first; then what the buses started for themselves (the registry, the
// settings' service), found by the mark every process of this test program carries, and reaped here.
void ScreenReaderSession::endAll()
{
    end(walker_);
    program_.reset();
    end(screenReader_);
    terminalReader_.reset();
    if (terminal_ >= 0)
        close(terminal_);
    terminal_ = -1;
    end(accessibilityBusLauncher_);
    end(sessionBusDaemon_);
    QList<pid_t> ending;
    const QDeadlineTimer deadline(10'000);
    while (!deadline.hasExpired()) {
        const QList<pid_t> left = processesOfThisRun();
        for (pid_t process : left) {
            kill(process, SIGKILL);
            if (!ending.contains(process))
                ending.append(process);
        }
        // Reaped now, or not a child of this program to reap.
        ending.removeIf([](pid_t process) { return waitpid(process, nullptr, WNOHANG) != 0; });
        if (left.isEmpty() && ending.isEmpty())
            break;
        QTest::qWait(50);
    }
    // What ended by itself meanwhile, the session's processes all gone.
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
}

} // namespace tarbo::test
