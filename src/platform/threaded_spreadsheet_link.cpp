#include "platform/threaded_spreadsheet_link.h"

#include "platform/program_timers.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

namespace tarbo {

using std::chrono::steady_clock;

// One call to the backend, from its posting to its end, shared between the
// window's thread and the thread that runs it.
class PendingCall {
public:
    explicit PendingCall(std::function<void()> work) : work_(std::move(work)), posted_(steady_clock::now()) {}

    steady_clock::time_point posted() const { return posted_; }

    // Run by the thread, unless the window gave up on the call before.
    void run()
    {
        {
            const std::lock_guard lock(mutex_);
            if (state_ == State::Abandoned)
                return;
            state_ = State::Running;
        }
        std::exception_ptr error;
        try {
            work_();
        } catch (...) {
            error = std::current_exception();
        }
        work_ = nullptr; // what it holds of the backend goes on this thread
        const std::lock_guard lock(mutex_);
        error_ = error;
        ended_ = steady_clock::now();
        if (state_ == State::Running)
            state_ = State::Done;
        if (waiting_)
            QMetaObject::invokeMethod(waiting_, "quit", Qt::QueuedConnection);
        changed_.notify_all();
    }

    // Blocks the calling thread, bounded; true when the call is over.
    bool waitOver(std::chrono::milliseconds bound) const
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, bound, [&] { return state_ == State::Done || state_ == State::Abandoned; });
    }

    bool done() const
    {
        const std::lock_guard lock(mutex_);
        return state_ == State::Done;
    }
    // Answered, or given up on: nothing more will come of it.
    bool over() const
    {
        const std::lock_guard lock(mutex_);
        return state_ == State::Done || state_ == State::Abandoned;
    }
    steady_clock::time_point ended() const
    {
        const std::lock_guard lock(mutex_);
        return ended_;
    }
    // The loop to quit once the call is done; false when it is done already.
    bool quitWhenDone(QEventLoop* loop)
    {
        const std::lock_guard lock(mutex_);
        waiting_ = loop;
        return state_ != State::Done;
    }
    void abandon()
    {
        const std::lock_guard lock(mutex_);
        waiting_ = nullptr;
        if (state_ != State::Done)
            state_ = State::Abandoned;
        changed_.notify_all();
    }
    void rethrowError() const
    {
        const std::lock_guard lock(mutex_);
        if (error_)
            std::rethrow_exception(error_);
    }

private:
    enum class State { Queued, Running, Done, Abandoned };

    std::function<void()> work_;
    const steady_clock::time_point posted_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    State state_ = State::Queued;
    std::exception_ptr error_;
    steady_clock::time_point ended_;
    QEventLoop* waiting_ = nullptr;
};

// A thread that runs calls one after the other, in the order posted.
class CallThread {
public:
    CallThread() : queue_(std::make_shared<Queue>())
    {
        thread_ = std::thread([queue = queue_] { queue->serve(); });
    }
    ~CallThread() { finish(steady_clock::now()); }

    std::shared_ptr<PendingCall> post(std::function<void()> work)
    {
        auto pending = std::make_shared<PendingCall>(std::move(work));
        const std::lock_guard lock(queue_->mutex);
        queue_->calls.push_back(pending);
        queue_->changed.notify_all();
        return pending;
    }

    // Drops the calls not yet started and lets the thread end once the
    // running one is over.
    void stop()
    {
        const std::lock_guard lock(queue_->mutex);
        for (const std::shared_ptr<PendingCall>& pending : queue_->calls)
            pending->abandon();
        queue_->calls.clear();
        queue_->stopping = true;
        queue_->changed.notify_all();
    }

    // Stops the thread; true when it ended by the deadline. Otherwise it is
    // left to end by itself (it holds nothing of this object).
    bool finish(steady_clock::time_point deadline)
    {
        if (!thread_.joinable())
            return finished_;
        stop();
        std::unique_lock lock(queue_->mutex);
        finished_ = queue_->changed.wait_until(lock, deadline, [&] { return queue_->ended; });
        lock.unlock();
        if (finished_)
            thread_.join();
        else
            thread_.detach();
        return finished_;
    }

private:
    struct Queue {
        std::mutex mutex;
        std::condition_variable changed;
        std::deque<std::shared_ptr<PendingCall>> calls;
        bool stopping = false;
        bool ended = false;

        void serve()
        {
            for (;;) {
                std::shared_ptr<PendingCall> next;
                {
                    std::unique_lock lock(mutex);
                    changed.wait(lock, [&] { return stopping || !calls.empty(); });
                    if (calls.empty())
                        break;
                    next = std::move(calls.front());
                    calls.pop_front();
                }
                next->run();
            }
            const std::lock_guard lock(mutex);
            ended = true;
            changed.notify_all();
        }
    };

    std::shared_ptr<Queue> queue_;
    std::thread thread_;
    bool finished_ = false;
};

namespace {

// How often the waiting window looks at the time.
constexpr std::chrono::milliseconds kTick{100};
// How long leaving waits for the threads to finish their calls once the
// application's end is settled.
constexpr std::chrono::milliseconds kJoinBound{2000};

QString frozenReason(std::chrono::milliseconds unanswered, bool ended)
{
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(unanswered).count();
    return ended ? QStringLiteral("LibreOffice no ha respondido en %1 segundos y se ha cerrado; la próxima orden "
                                  "lo abrirá de nuevo.").arg(seconds)
                 : QStringLiteral("LibreOffice no ha respondido en %1 segundos. Sigue abierto, con los libros que "
                                  "usted tenía en él.").arg(seconds);
}

// The bound, once a question has waited that long.
std::optional<std::chrono::milliseconds> unansweredFor(steady_clock::duration waited, std::chrono::milliseconds bound)
{
    return waited >= bound ? std::optional(bound) : std::nullopt;
}

// The hourglass while the window waits, if the program has a pointer.
class WaitCursor {
public:
    WaitCursor() : shown_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (shown_)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~WaitCursor()
    {
        if (shown_)
            QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool shown_;
};

// An application object whose every call goes through the link.
class ThreadedApplication : public SpreadsheetApplication {
public:
    ThreadedApplication(ThreadedSpreadsheetLink& link, std::shared_ptr<SpreadsheetApplication> application)
        : link_(link), application_(std::move(application))
    {
    }
    // The release, on the worker thread after whatever runs there now.
    ~ThreadedApplication() override
    {
        link_.call([application = std::move(application_)](SpreadsheetBackend&) mutable { application.reset(); },
                   false);
    }

    bool visible() override
    {
        auto answer = std::make_shared<bool>(false);
        run([answer](SpreadsheetApplication& application) { *answer = application.visible(); });
        return *answer;
    }
    void setVisible(bool visible) override
    {
        run([visible](SpreadsheetApplication& application) { application.setVisible(visible); });
    }
    void setCaption(const QString& caption) override
    {
        run([caption](SpreadsheetApplication& application) { application.setCaption(caption); });
    }
    void openWorkbook(const QString& path, const WorkbookPasswords& passwords) override
    {
        run([path, passwords](SpreadsheetApplication& application) { application.openWorkbook(path, passwords); });
    }
    void showCommandBar(const QString& name) override
    {
        run([name](SpreadsheetApplication& application) { application.showCommandBar(name); });
    }
    void quit() override
    {
        run([](SpreadsheetApplication& application) { application.quit(); });
    }

private:
    void run(std::function<void(SpreadsheetApplication&)> action)
    {
        link_.call([application = application_, action = std::move(action)](SpreadsheetBackend&) {
            action(*application);
        });
    }

    ThreadedSpreadsheetLink& link_;
    std::shared_ptr<SpreadsheetApplication> application_;
};

} // namespace

ThreadedSpreadsheetLink::ThreadedSpreadsheetLink(std::unique_ptr<SpreadsheetBackend> backend, SpreadsheetWaits waits)
    : backend_(std::move(backend)),
      waits_(waits),
      worker_(std::make_unique<CallThread>()),
      checker_(std::make_unique<CallThread>()),
      warmer_(std::make_unique<CallThread>())
{
    // Leaving the event loop ends every wait at once: the program is ending.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] { ending_ = true; });
}

ThreadedSpreadsheetLink::~ThreadedSpreadsheetLink()
{
    leave();
}

std::unique_ptr<SpreadsheetApplication> ThreadedSpreadsheetLink::create()
{
    auto created = std::make_shared<std::shared_ptr<SpreadsheetApplication>>();
    call([created](SpreadsheetBackend& backend) { *created = backend.create(); });
    return std::make_unique<ThreadedApplication>(*this, *created);
}

void ThreadedSpreadsheetLink::startEarly()
{
    try {
        backend_->startEarly();
    } catch (const SpreadsheetError&) {
        return; // the first creation tells the user
    }
    // Beside the worker, so that the first calls need not wait for it.
    *warming_ = true;
    warmer_->post([backend = backend_, warming = warming_] {
        try {
            backend->warmUp();
        } catch (const SpreadsheetError&) {
        }
        *warming = false;
    });
}

void ThreadedSpreadsheetLink::call(std::function<void(SpreadsheetBackend&)> work, bool waitForIt)
{
    if (ending_ || left_) {
        if (waitForIt)
            throw SpreadsheetError(programEnding());
        return;
    }
    // Moved, so that what the work holds is let go on the worker.
    const std::shared_ptr<PendingCall> pending =
        worker_->post([backend = backend_, work = std::move(work)] { work(*backend); });
    if (waitForIt)
        wait(pending);
}

void ThreadedSpreadsheetLink::wait(const std::shared_ptr<PendingCall>& pending)
{
    const HeldProgramTimers heldTimers;
    const WaitCursor hourglass;
    QEventLoop loop;
    std::optional<std::chrono::milliseconds> frozenFor;
    QTimer clock;
    clock.setInterval(kTick);
    connect(&clock, &QTimer::timeout, &loop, [&] {
        frozenFor = frozen(pending);
        if (frozenFor || ending_)
            loop.quit();
    });
    if (pending->quitWhenDone(&loop) && !ending_) {
        clock.start();
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    pending->quitWhenDone(nullptr);
    if (pending->done()) {
        pending->rethrowError();
        *answered_ = true;
        return;
    }
    pending->abandon();
    if (frozenFor) {
        const bool ended = backend_->endUnanswering();
        if (ended) {
            *answered_ = false; // the next call starts a fresh one
            // The question still waiting on the ended office means nothing
            // more; its thread ends by itself once the end reaches it.
            checker_->finish(steady_clock::now());
            checker_ = std::make_unique<CallThread>();
            check_.reset();
        }
        throw SpreadsheetError(frozenReason(*frozenFor, ended), SpreadsheetError::Kind::NotAnswering);
    }
    throw SpreadsheetError(programEnding());
}

std::optional<std::chrono::milliseconds> ThreadedSpreadsheetLink::frozen(const std::shared_ptr<PendingCall>& pending)
{
    const auto now = steady_clock::now();
    if (now - pending->posted() < waits_.firstCheck)
        return std::nullopt;
    if (check_ && !check_->over()) {
        // Once the start is over, a question it held up gets the usual time.
        if (starting()) {
            startingSeen_ = now;
            return unansweredFor(now - check_->posted(), waits_.starting);
        }
        return unansweredFor(now - std::max(check_->posted(), startingSeen_), waits_.unanswered);
    }
    if (!check_ || now - check_->ended() >= waits_.checkInterval) {
        // A failed question (nothing started yet, or gone) is no sign of a
        // frozen application: the call itself fails soon enough.
        check_ = checker_->post([backend = backend_, answered = answered_] {
            try {
                backend->checkAnswers();
                *answered = true;
            } catch (const SpreadsheetError&) {
            }
        });
    }
    return std::nullopt;
}

bool ThreadedSpreadsheetLink::leave()
{
    if (left_)
        return joined_;
    left_ = true;
    // The application's end on a thread of its own, bounded: one that does
    // not answer is ended only when nothing of the user's could be lost.
    CallThread ender;
    const std::shared_ptr<PendingCall> end = ender.post([backend = backend_] {
        try {
            backend->endOnLeaving();
        } catch (const SpreadsheetError&) {
        }
    });
    if (!end->waitOver(waits_.leaving))
        backend_->endUnanswering();
    const std::initializer_list<CallThread*> threads{&ender, worker_.get(), warmer_.get(), checker_.get()};
    for (CallThread* thread : threads)
        thread->stop();
    const auto deadline = steady_clock::now() + kJoinBound;
    joined_ = true;
    for (CallThread* thread : threads)
        joined_ = thread->finish(deadline) && joined_;
    return joined_;
}

} // namespace tarbo
