#pragma once

// The office process this program starts.

#include "office/life/office_ledger.h"
#include "spreadsheet/spreadsheet_backend.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/types.h>

namespace tarbo::office {

// `soffice` is a script that runs oosplash, which runs soffice.bin as its
// child: the office is started in a session and process group of its own,
// and ending it ends that group. Safe to use from any thread.
class OfficeProcess {
public:
    // Starts `program`, accepting connections on `pipeName`. It shows no
    // window of its own (but those it shows the user at its start: its
    // document recovery, a question about its profile), keeps its recovery
    // of documents on, and takes the user's documents opened on the same
    // profile meanwhile as any office does. What it prints is kept, for
    // when it cannot start. Throws SpreadsheetError when it cannot be run.
    // `windowOf` tells which window its processes show; a wait for its user
    // looks at it every `windowLook`.
    static std::shared_ptr<OfficeProcess> start(const QString& program, const QString& pipeName,
                                                WindowOfProcessGroup windowOf, std::chrono::milliseconds windowLook);
    // An office that this run did not start, to end when it is the
    // program's to end.
    static std::shared_ptr<OfficeProcess> running(pid_t process);

    pid_t id() const { return process_; }
    pid_t group() const { return group_; }

    // Whether the process started still runs. When a running office took
    // over the request (the user's own, on the same profile), the process
    // ends at once and the office that answers is not this program's.
    bool runs() const;
    std::chrono::steady_clock::time_point startedAt() const { return startedAt_; }
    // Once a process this program started has ended: when this program
    // learnt of it, and its exit status (128 + the signal's number for one
    // that a signal ended). Nothing while it runs, or for an office that
    // another run started.
    std::optional<std::chrono::steady_clock::time_point> endedAt() const;
    std::optional<int> exitStatus() const;
    // The last lines the office printed, as one text; empty for an office
    // that another run started.
    QString lastOutput() const;
    // Ends the whole group at once, whatever it is doing (also when stopped).
    void kill();
    bool killed() const { return killed_; }
    // What this run knows of the office, while it is the one this run
    // started; an office that its launcher started again after a crash knows
    // nothing of the program (nor of its pipe), and may first offer its
    // recovery: what the program knew of the office goes with it.
    OfficeLedger& ledger() { return ledger_; }
    const OfficeLedger& ledger() const { return ledger_; }

    // The window that the office shows its user on its own while it starts,
    // before it has shown anything else: its document recovery, a question
    // about its profile. Nothing once the program or the user has a
    // document there, or when the office is gone.
    std::optional<QString> windowAwaitingUser() const;
    // Returns once the office no longer shows such a window; `look` runs at
    // each look meanwhile, and may note what ends the wait. Throws
    // SpreadsheetError when the program leaves meanwhile.
    void waitWhileAwaitingUser(const std::function<void()>& look = {}) const;
    // The program leaves: nothing waits for the office's user any more.
    void stopWaiting() { waitingStopped_ = true; }

    ~OfficeProcess();
    OfficeProcess(const OfficeProcess&) = delete;
    OfficeProcess& operator=(const OfficeProcess&) = delete;

private:
    struct Ending {
        std::chrono::steady_clock::time_point at;
        int status;
    };

    OfficeProcess(pid_t process, pid_t group, int output = -1, WindowOfProcessGroup windowOf = {},
                  std::chrono::milliseconds windowLook = {});
    // This program's own child is reaped here, and its end kept.
    bool reaped() const;

    pid_t process_;
    pid_t group_;
    int output_; // what the office prints, for a child of this program
    WindowOfProcessGroup windowOf_;
    std::chrono::milliseconds windowLook_;
    std::atomic<bool> waitingStopped_ = false;
    std::chrono::steady_clock::time_point startedAt_;
    mutable std::mutex endingMutex_;
    mutable std::optional<Ending> ending_;
    std::atomic<bool> killed_ = false;
    OfficeLedger ledger_;
};

} // namespace tarbo::office
