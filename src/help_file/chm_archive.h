#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <sys/types.h>

namespace tarbo {

// The objects stored in a compiled help file, read with chmlib.
//
// chmlib trusts the file: a damaged or crafted one makes it divide by zero or read outside its buffers
// (found by fuzzing it, under AddressSanitizer as well). No check of the file beforehand could cover its
// decompressor, so chmlib runs in a child process of its own that answers one request at a time; a child
// that dies or takes too long means a damaged file, never a crash of the program.
class ChmArchive {
public:
    enum class Status { Open, Missing, Unreadable, Damaged };

    explicit ChmArchive(const QString& path);
    ~ChmArchive();
    ChmArchive(const ChmArchive&) = delete;
    ChmArchive& operator=(const ChmArchive&) = delete;

    // Damaged from the moment the reader gave up, even if the file opened.
    Status status() const { return status_; }

    // The object at a path inside the file ("/page.htm"; the case of letters does not count). Nothing when
    // there is no such object or it cannot be read.
    std::optional<QByteArray> read(const QString& objectPath);
    // Reads objects one after another, handing each to `take` (its place in the list, and its data or nothing)
    // as soon as it comes while the reader goes on with the next ones; `take` returns whether to go on.
    // Returns how many were handed over: fewer than asked when the reader gave up on the next one.
    using Take = std::function<bool(qsizetype, std::optional<QByteArray>)>;
    qsizetype readEach(const QStringList& objectPaths, const Take& take);
    bool contains(const QString& objectPath);
    // The paths of the files stored in it.
    QStringList files();

private:
    std::optional<QByteArray> request(char operation, const QByteArray& argument);
    void giveUp();
    void startReader(const QByteArray& path);
    void stopReader();

    Status status_ = Status::Damaged;
    pid_t reader_ = -1;
    int socket_ = -1;
};

} // namespace tarbo
