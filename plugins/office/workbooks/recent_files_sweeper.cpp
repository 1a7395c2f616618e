/*
 * Keeps the recent files list swept while the program runs, on a thread of its own. Noting a
 * workbook from a new folder starts that thread if need be and wakes it through an eventfd;
 * inotify wakes it when the list itself is written. The mutex guards the set of folders, and each
 * sweep works on a copy of it. The destructor stops the thread and sweeps one last time.
 */
#include "office/public/recent_files_sweeper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace tarbo::office {

namespace {

// Whether one of the inotify events waiting on `notes` names `name`, or
// some were lost; reads them all.
bool namesFile(int notes, const QByteArray& name)
{
    bool named = false;
    alignas(inotify_event) std::array<char, 4096> buffer;
    // The descriptor does not block: once the queue is empty, read fails and ends the loop.
    for (ssize_t size; (size = read(notes, buffer.data(), buffer.size())) > 0;) {
        for (ssize_t at = 0; at < size;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
            named = named || (event->mask & IN_Q_OVERFLOW) || (event->len > 0 && name == event->name);
            // Events vary in length: a 16-byte header with a 32-byte name field puts the next one
            // 48 bytes on.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return named;
}

} // namespace

RecentFilesSweeper::RecentFilesSweeper(QString path) : path_(std::move(path))
{
    files_.temporaryFolder = QDir::tempPath();
}

RecentFilesSweeper::~RecentFilesSweeper()
{
    if (!watcher_.joinable())
        return;
    // The flag comes before the wake, as poll has no timeout and the thread checks the flag once
    // woken. The eventfd is closed only after the join, when nobody polls it any more.
    ending_ = true;
    wake();
    watcher_.join();
    close(wakeUp_);
    sweepRecentFiles(path_, files());
}

void RecentFilesSweeper::noteLoaded(const QString& file)
{
    const std::lock_guard lock(mutex_);
    const QString folder = QFileInfo(file).path();
    if (files_.workbookFolders.contains(folder))
        return;
    files_.workbookFolders.insert(folder);
    if (!watcher_.joinable()) {
        wakeUp_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (wakeUp_ == -1)
            return;
        watcher_ = std::thread([this] { watch(); });
    }
    // The eventfd keeps its count, so a wake sent before the new thread polls is not lost.
    wake();
}

void RecentFilesSweeper::wake()
{
    const eventfd_t one = 1;
    (void)!write(wakeUp_, &one, sizeof one);
}

ProgramsFiles RecentFilesSweeper::files() const
{
    const std::lock_guard lock(mutex_);
    return files_;
}

// GTK writes the file anew and renames it into place; others may write it
// where it is. Without inotify (its limit reached) the sweeps at each new
// folder and at the end remain.
void RecentFilesSweeper::watch()
{
    const QFileInfo file(path_);
    const int notes = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    // Watches the folder, since a watch on the file would stay with the old one after a rename. It
    // is set up before the first sweep, so later changes queue up.
    if (notes != -1 && QDir().mkpath(file.path()))
        inotify_add_watch(notes, QFile::encodeName(file.path()).constData(), IN_CLOSE_WRITE | IN_MOVED_TO);
    const QByteArray name = QFile::encodeName(file.fileName());
    while (!ending_) {
        std::array<pollfd, 2> waits{{{wakeUp_, POLLIN, 0}, {notes, POLLIN, 0}}};
        // Without inotify only the eventfd is polled, and the second entry's revents stays 0.
        if (poll(waits.data(), notes == -1 ? 1 : 2, -1) == -1) {
            if (errno == EINTR)
                continue;
            break;
        }
        bool due = false;
        if (waits[0].revents & POLLIN) {
            eventfd_t count;
            // Reading resets the count, so several wakes make one sweep.
            due = eventfd_read(wakeUp_, &count) == 0;
        }
        if (waits[1].revents & POLLIN)
            due = namesFile(notes, name) || due;
        // A sweep's own rename wakes the thread again; that sweep finds nothing to cut, writes
        // nothing and so ends the chain.
        if (due && !ending_)
            sweepRecentFiles(path_, files());
    }
    if (notes != -1)
        close(notes);
}

} // namespace tarbo::office
