#pragma once

#include "spreadsheet/freeze_watch.h"
#include "spreadsheet/spreadsheet_backend.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tarbo {

class CallThread;
class PendingCall;
struct Preparations;

// The spreadsheet link as the windows use it: each call to the backend runs
// on one worker thread, while the window's thread waits in a local event loop
// that keeps painting and answering the window system but holds back the
// user's input (the window manager's close requests included) and the
// program's own timers, delivering them afterwards in their order. So the
// calls stay synchronous for the windows, and nothing of the program's own
// runs meanwhile, as if the call blocked; the hourglass shows.
//
// An application that waits for its user (its save question, a lock held by
// someone else) still answers on another connection, and the call goes on
// waiting. So does one that shows its user a window of its own as it starts
// (its document recovery): the window is told of meanwhile. One that answers
// nothing for `unanswered` (for `starting` while it starts, as the backend's
// stage says) is frozen: the call fails with
// SpreadsheetError::Kind::NotAnswering, and the backend kills it when nothing
// of the user's could be lost. Every bound is the backend's own.
class ThreadedSpreadsheetLink : public QObject, public SpreadsheetLink {
public:
    explicit ThreadedSpreadsheetLink(std::unique_ptr<SpreadsheetBackend> backend);
    ~ThreadedSpreadsheetLink() override;

    std::unique_ptr<SpreadsheetApplication> create() override;
    std::unique_ptr<SpreadsheetApplication> makeInBackground(const Maker& make) override;
    // Beside the calls, after the warm-up; made ready again whenever the
    // window of a workbook the application showed goes, for the user may
    // open it again.
    void prepareWorkbook(const QString& path, const WorkbookPasswords& passwords) override;

    // Told, while a call waits, of the window in which the application waits
    // for its user (its title), and with nothing once it no longer does.
    using AwaitingUserNotice = std::function<void(const std::optional<QString>& window)>;
    void setAwaitingUserNotice(AwaitingUserNotice notice) { awaitingUserNotice_ = std::move(notice); }

    // Starts the application's process now and warms it in the background,
    // without waiting, so that the first calls only connect.
    void startEarly();
    // On leaving the program: refuses further calls, and has the backend end
    // the application it started unless the user could lose something there,
    // within `leaving` whatever the application is doing. False when a thread
    // is still inside a call to the application (one kept frozen) and cannot
    // be joined.
    bool leave();

    // Runs `work` on the worker thread and, unless told not to, waits for it
    // as described above.
    void call(std::function<void(SpreadsheetBackend&)> work, bool waitForIt = true);

private:
    void wait(const std::shared_ptr<PendingCall>& pending);
    // Asks again whether the application answers when it is time; once a
    // question has gone unanswered for too long, the bound it passed.
    std::optional<std::chrono::milliseconds> frozen(const std::shared_ptr<PendingCall>& pending);
    // Tells of the window the application waits for its user in, when it
    // changes; the last one told.
    void tellAwaitingUser(const std::optional<QString>& window, std::optional<QString>& told) const;

    std::shared_ptr<SpreadsheetBackend> backend_;
    ApplicationLimits limits_;
    FreezeWatch freezeWatch_;
    AwaitingUserNotice awaitingUserNotice_;
    std::unique_ptr<CallThread> worker_;
    std::unique_ptr<CallThread> checker_;
    std::shared_ptr<CallThread> warmer_; // the warm-up, then the workbooks made ready
    std::shared_ptr<PendingCall> check_; // the last question whether the application answers
    std::shared_ptr<Preparations> preparations_;
    // How many calls the window waits for now: the user's commands.
    std::shared_ptr<std::atomic<int>> awaited_ = std::make_shared<std::atomic<int>>(0);
    bool ending_ = false;
    bool left_ = false;
    bool joined_ = true;
};

} // namespace tarbo
