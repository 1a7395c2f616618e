#pragma once

// Keeping the program's files out of the desktop's Recent files while the
// program runs. Qt Core only.

#include "office/public/recent_files.h"

#include <QString>

#include <atomic>
#include <mutex>
#include <thread>

namespace tarbo::office {

// From the first file the program loads in the office on, a thread of its
// own watches the folder of the Recent files and sweeps the program's
// entries out each time a writer (the office) has replaced or written the
// file: the office writes them after the load, and again at each save. The
// office writes back the whole list it holds, which it reads again only
// once the file has changed: an entry taken out before it has read the
// change comes back with its next write (seen with an earlier run's
// entries), and goes again then. It sweeps once more when it ends. Safe to
// use from any thread.
class RecentFilesSweeper {
public:
    explicit RecentFilesSweeper(QString path = desktopRecentFilesPath());
    ~RecentFilesSweeper();
    RecentFilesSweeper(const RecentFilesSweeper&) = delete;
    RecentFilesSweeper& operator=(const RecentFilesSweeper&) = delete;

    // The program loads `file` (a canonical path, or the warm-up's) in the
    // office. A folder it had not loaded from is swept at once: entries of
    // earlier runs may wait there.
    void noteLoaded(const QString& file);

private:
    void watch();
    void wake();
    ProgramsFiles files() const;

    const QString path_;
    mutable std::mutex mutex_;
    ProgramsFiles files_;
    std::thread watcher_;
    int wakeUp_ = -1; // an eventfd: a new folder, or the end
    std::atomic<bool> ending_ = false;
};

} // namespace tarbo::office
