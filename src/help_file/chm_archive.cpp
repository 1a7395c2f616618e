#include "help_file/chm_archive.h"

#include <QFile>
#include <QFileInfo>

#include <chm_lib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <type_traits>
#include <unistd.h>
#include <vector>

namespace tarbo {

namespace {

// How long the reader may take to open the file or to answer one request. Reading the largest page of a
// sound help file takes milliseconds.
constexpr std::chrono::milliseconds kReaderPatience{5000};

// Larger objects are not pages, pictures or sitemaps: a length beyond it comes from a damaged directory.
constexpr std::uint64_t kLargestObject = 64u << 20;

// Requests, each followed by the length of its argument and the argument.
constexpr char kRead = 'R';
constexpr char kContains = 'C';
constexpr char kList = 'L';
// Answers, each followed by the length of its data and the data.
constexpr char kOpened = 'O';
constexpr char kFound = 'Y';
constexpr char kNotFound = 'N';
constexpr char kFailed = 'E';

// Moves a whole buffer by repeated system calls (read, write, send), each of which may move part of it or be
// interrupted by a signal. False when a call fails or meets the end of the stream.
template <typename Buffer, typename Transfer>
bool transferAll(Buffer* data, std::size_t size, Transfer transfer)
{
    auto* bytes = reinterpret_cast<std::conditional_t<std::is_const_v<Buffer>, const char, char>*>(data);
    while (size > 0) {
        const ssize_t moved = transfer(bytes, size);
        if (moved < 0 && errno == EINTR)
            continue;
        if (moved <= 0)
            return false;
        bytes += moved;
        size -= static_cast<std::size_t>(moved);
    }
    return true;
}

// ---- The reader, in the child process. It uses no Qt: only chmlib and plain system calls. ----

bool writeAll(int fd, const void* data, std::size_t size)
{
    return transferAll(data, size, [fd](const char* bytes, std::size_t left) { return ::write(fd, bytes, left); });
}

bool readAllBlocking(int fd, void* data, std::size_t size)
{
    return transferAll(data, size, [fd](char* bytes, std::size_t left) { return ::read(fd, bytes, left); });
}

bool answer(int fd, char status, const void* data = nullptr, std::uint64_t size = 0)
{
    return writeAll(fd, &status, 1) && writeAll(fd, &size, sizeof size) && (size == 0 || writeAll(fd, data, size));
}

bool resolve(chmFile* file, const std::string& path, chmUnitInfo& unit)
{
    return path.size() <= CHM_MAX_PATHLEN && chm_resolve_object(file, path.c_str(), &unit) == CHM_RESOLVE_SUCCESS;
}

bool answerRead(int fd, chmFile* file, const std::string& path)
{
    chmUnitInfo unit{};
    if (!resolve(file, path, unit))
        return answer(fd, kNotFound);
    if (unit.length > kLargestObject)
        return answer(fd, kFailed);
    std::vector<unsigned char> data(unit.length);
    const LONGINT64 length = static_cast<LONGINT64>(unit.length);
    if (length > 0 && chm_retrieve_object(file, &unit, data.data(), 0, length) != length)
        return answer(fd, kFailed);
    return answer(fd, kFound, data.data(), data.size());
}

int listFile(chmFile*, chmUnitInfo* unit, void* context)
{
    auto* names = static_cast<std::string*>(context);
    if (names->size() > kLargestObject)
        return CHM_ENUMERATOR_FAILURE;
    names->append(unit->path).push_back('\n');
    return CHM_ENUMERATOR_CONTINUE;
}

bool answerList(int fd, chmFile* file)
{
    std::string names;
    chm_enumerate(file, CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES, listFile, &names);
    return answer(fd, kFound, names.data(), names.size());
}

// Closes every descriptor the reader inherited but the standard ones and its end of the socket, which it
// gets back: pipes and connections of the program must see their end when the program closes them.
int keepOnly(int socket)
{
    constexpr int kSocket = 3;
    if (socket != kSocket && (::dup2(socket, kSocket) < 0 || ::close(socket) != 0))
        _exit(1);
    if (::close_range(kSocket + 1, ~0U, 0) != 0) {
        const long open = std::min(::sysconf(_SC_OPEN_MAX), 65536L);
        for (int fd = kSocket + 1; fd < open; ++fd)
            ::close(fd);
    }
    return kSocket;
}

[[noreturn]] void serve(int fd, const char* path)
{
    chmFile* file = chm_open(path);
    if (!file || !answer(fd, kOpened))
        _exit(1);
    for (;;) {
        char operation = 0;
        std::uint32_t size = 0;
        if (!readAllBlocking(fd, &operation, 1) || !readAllBlocking(fd, &size, sizeof size) || size > CHM_MAX_PATHLEN)
            _exit(0);
        std::string argument(size, '\0');
        if (!readAllBlocking(fd, argument.data(), size))
            _exit(0);
        chmUnitInfo unit{};
        const bool answered = operation == kRead       ? answerRead(fd, file, argument)
                              : operation == kContains ? answer(fd, resolve(file, argument, unit) ? kFound : kNotFound)
                              : operation == kList     ? answerList(fd, file)
                                                       : answer(fd, kFailed);
        if (!answered)
            _exit(0);
    }
}

// ---- The program's side. ----

using Clock = std::chrono::steady_clock;

// Waits until the reader has something to say; false when the deadline passes first.
bool readable(int fd, Clock::time_point deadline)
{
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd waiting{fd, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, static_cast<int>(left));
        if (ready >= 0 || errno != EINTR)
            return ready > 0;
    }
}

// Reads exactly size bytes unless the reader dies or the deadline passes.
bool readAll(int fd, void* data, std::size_t size, Clock::time_point deadline)
{
    return transferAll(data, size, [fd, deadline](char* bytes, std::size_t left) -> ssize_t {
        return readable(fd, deadline) ? ::read(fd, bytes, left) : 0;
    });
}

bool sendAll(int fd, const QByteArray& data)
{
    // No SIGPIPE for the program when the reader has died.
    return transferAll(data.constData(), static_cast<std::size_t>(data.size()),
                       [fd](const char* bytes, std::size_t left) { return ::send(fd, bytes, left, MSG_NOSIGNAL); });
}

struct Answer {
    char status = kFailed;
    QByteArray data;
};

std::optional<Answer> receive(int fd)
{
    const Clock::time_point deadline = Clock::now() + kReaderPatience;
    Answer got;
    std::uint64_t size = 0;
    if (!readAll(fd, &got.status, 1, deadline) || !readAll(fd, &size, sizeof size, deadline) || size > kLargestObject)
        return std::nullopt;
    got.data.resize(static_cast<qsizetype>(size));
    if (!readAll(fd, got.data.data(), size, deadline))
        return std::nullopt;
    return got;
}

// chmlib compares paths without regard to case, and every path begins at the root.
QByteArray objectPathBytes(const QString& objectPath)
{
    return (objectPath.startsWith(QLatin1Char('/')) ? objectPath : QLatin1Char('/') + objectPath).toUtf8();
}

QByteArray requestMessage(char operation, const QByteArray& argument)
{
    QByteArray message(1, operation);
    const auto size = static_cast<std::uint32_t>(argument.size());
    return message.append(reinterpret_cast<const char*>(&size), sizeof size).append(argument);
}

} // namespace

ChmArchive::ChmArchive(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        status_ = Status::Missing;
        return;
    }
    QFile probe(path);
    if (!info.isFile() || !probe.open(QIODevice::ReadOnly)) {
        status_ = Status::Unreadable;
        return;
    }
    probe.close();
    startReader(QFile::encodeName(path));
}

ChmArchive::~ChmArchive()
{
    stopReader();
}

void ChmArchive::startReader(const QByteArray& path)
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        status_ = Status::Unreadable;
        return;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // A reader that chmlib brings down dies quietly: the program's own crash handling is not for it.
        for (const int fault : {SIGSEGV, SIGFPE, SIGBUS, SIGILL, SIGABRT})
            ::signal(fault, SIG_DFL);
        serve(keepOnly(ends[1]), path.constData());
    }
    ::close(ends[1]);
    if (child < 0) {
        ::close(ends[0]);
        status_ = Status::Unreadable;
        return;
    }
    reader_ = child;
    socket_ = ends[0];
    const std::optional<Answer> opened = receive(socket_);
    if (opened && opened->status == kOpened) {
        status_ = Status::Open;
        return;
    }
    stopReader();
    status_ = Status::Damaged;
}

void ChmArchive::stopReader()
{
    if (socket_ >= 0)
        ::close(socket_);
    socket_ = -1;
    if (reader_ > 0) {
        ::kill(reader_, SIGKILL);
        while (::waitpid(reader_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    reader_ = -1;
}

std::optional<QByteArray> ChmArchive::request(char operation, const QByteArray& argument)
{
    if (status_ != Status::Open)
        return std::nullopt;
    std::optional<Answer> got;
    if (sendAll(socket_, requestMessage(operation, argument)))
        got = receive(socket_);
    if (!got) {
        giveUp();
        return std::nullopt;
    }
    if (got->status != kFound)
        return std::nullopt;
    return std::move(got->data);
}

void ChmArchive::giveUp()
{
    stopReader();
    status_ = Status::Damaged;
}

qsizetype ChmArchive::readEach(const QStringList& objectPaths, const Take& take)
{
    if (status_ != Status::Open)
        return 0;
    // Every request goes at once: they are short, and the reader answers them in order.
    QByteArray requests;
    std::vector<bool> asked;
    for (const QString& objectPath : objectPaths) {
        const QByteArray path = objectPathBytes(objectPath);
        asked.push_back(path.size() <= CHM_MAX_PATHLEN);
        if (asked.back())
            requests.append(requestMessage(kRead, path));
    }
    if (!sendAll(socket_, requests)) {
        giveUp();
        return 0;
    }
    bool goOn = true;
    for (qsizetype i = 0; i < objectPaths.size(); ++i) {
        std::optional<QByteArray> data;
        if (asked[static_cast<std::size_t>(i)]) {
            // Answers still due are read even when `take` wants no more, to keep to the reader's order.
            std::optional<Answer> got = receive(socket_);
            if (!got) {
                giveUp();
                return i;
            }
            if (got->status == kFound)
                data = std::move(got->data);
        }
        if (goOn)
            goOn = take(i, std::move(data));
    }
    return objectPaths.size();
}

std::optional<QByteArray> ChmArchive::read(const QString& objectPath)
{
    const QByteArray path = objectPathBytes(objectPath);
    if (path.size() > CHM_MAX_PATHLEN)
        return std::nullopt;
    return request(kRead, path);
}

bool ChmArchive::contains(const QString& objectPath)
{
    const QByteArray path = objectPathBytes(objectPath);
    return path.size() <= CHM_MAX_PATHLEN && request(kContains, path).has_value();
}

QStringList ChmArchive::files()
{
    const std::optional<QByteArray> names = request(kList, {});
    if (!names)
        return {};
    return QString::fromUtf8(*names).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace tarbo
