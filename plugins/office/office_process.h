#pragma once

// The office process this program starts. Internal to the office layer.

#include <QProcessEnvironment>
#include <QSet>
#include <QString>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <sys/types.h>

namespace tarbo::office {

// The office program that TARBO_SOFFICE names (an office installed out of
// the usual places, or a stand-in); otherwise soffice on the PATH or in
// LibreOffice's usual folder. Empty when neither has it, or when the office
// lacks its spreadsheet part.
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
    // Starts `program` detached, accepting connections on `pipeName`. It
    // shows no window of its own, and takes the user's documents opened on
    // the same profile meanwhile as any office does. Throws SpreadsheetError
    // when it cannot be started.
    static std::shared_ptr<OfficeProcess> start(const QString& program, const QString& pipeName);
    // The office that a run of the program started (this one or another)
    // and that serves this user's profile, while it runs; null when none
    // does. It is known by the program's pipe among its arguments.
    static std::shared_ptr<OfficeProcess> findProgramsOffice();

    pid_t id() const { return process_; }
    pid_t group() const { return group_; }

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

    // The documents the program opens in this office (canonical paths); any
    // other document that comes up there is the user's, and from then on
    // the office is left alone when it freezes.
    void noteOwnDocument(const QString& path);
    bool isOwnDocument(const QString& path) const;
    void noteUserDocument() { userDocumentSeen_ = true; }
    bool userDocumentSeen() const { return userDocumentSeen_; }
    // Whether the user could lose something if the office were killed.
    bool mayHoldUserWork() const { return windowShown_ || userDocumentSeen_; }

private:
    OfficeProcess(pid_t process, pid_t group);

    pid_t process_;
    pid_t group_;
    std::chrono::steady_clock::time_point startedAt_;
    std::atomic<bool> windowShown_ = false;
    std::atomic<bool> killed_ = false;
    std::atomic<bool> answered_ = false;
    std::atomic<bool> userDocumentSeen_ = false;
    mutable std::mutex documentsMutex_;
    QSet<QString> ownDocuments_;
};

// The office's own profile folder for a process environment: one office
// serves each.
QString officeProfileFolder(const QProcessEnvironment& environment);

// The name of the pipe the office answers this run of the program on:
// private to the user and to the run. An office that a run of the program
// started is known by it among its arguments.
QString officePipeName();

} // namespace tarbo::office
