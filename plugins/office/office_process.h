#pragma once

// The office process this program starts. Internal to the office layer.

#include <QString>

#include <atomic>
#include <chrono>
#include <memory>
#include <sys/types.h>

namespace tarbo::office {

// soffice on the PATH or in LibreOffice's usual folder; empty when neither
// has it, or when the office lacks its spreadsheet part.
QString defaultOfficeProgram();

// How the program reaches the office.
struct OfficeLaunch {
    QString program = defaultOfficeProgram();
    // How long a starting office may take to answer.
    std::chrono::milliseconds answerTimeout{30000};
};

// How long an office that has not answered may take to end once told to.
inline constexpr std::chrono::seconds kEndingBound{5};

// `soffice` is a script that runs oosplash, which runs soffice.bin as its
// child: the office is started in a process group of its own, and ending it
// ends that group. Safe to use from any thread.
class OfficeProcess {
public:
    // Starts `program` detached, accepting connections on `pipeName`. Throws
    // SpreadsheetError when it cannot be started.
    static std::shared_ptr<OfficeProcess> start(const QString& program, const QString& pipeName);

    // Whether the process started still runs. When a running office took
    // over the request (the user's own, on the same profile), the process
    // ends at once and the office that answers is not this program's.
    bool runs() const;
    std::chrono::steady_clock::time_point startedAt() const { return startedAt_; }
    // Ends the whole group at once, whatever it is doing (also when stopped).
    void kill();
    bool killed() const { return killed_; }
    // Waits, bounded, until the process is gone; true when it is.
    bool waitGone(std::chrono::milliseconds bound) const;

    // The office answered the program once: if it does not any more, it is
    // gone, whatever its process still does.
    void noteAnswered() { answered_ = true; }
    bool answered() const { return answered_; }

    // The program showed a workbook window of this office: from then on the
    // user could have work there, and a frozen office is left alone.
    void noteWindowShown() { windowShown_ = true; }
    bool windowShown() const { return windowShown_; }

private:
    OfficeProcess(pid_t process, pid_t group);

    pid_t process_;
    pid_t group_;
    std::chrono::steady_clock::time_point startedAt_;
    std::atomic<bool> windowShown_ = false;
    std::atomic<bool> killed_ = false;
    std::atomic<bool> answered_ = false;
};

} // namespace tarbo::office
