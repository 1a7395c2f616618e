#include "spreadsheet/threaded_spreadsheet_link.h"

#include "spreadsheet/call_thread.h"
#include "spreadsheet/program_timers.h"
#include "spreadsheet/spreadsheet_texts.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QTimer>

#include <exception>
#include <mutex>
#include <optional>

namespace tarbo {

using std::chrono::steady_clock;

namespace {

QString frozenReason(std::chrono::milliseconds unanswered, bool ended)
{
    return texts::applicationFrozen(std::chrono::duration_cast<std::chrono::seconds>(unanswered).count(), ended);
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

// The application object behind a ThreadedApplication, as the worker thread
// made it: touched on that thread only.
struct MadeApplication {
    std::unique_ptr<SpreadsheetApplication> application;
    std::exception_ptr failure;
    std::atomic<bool> finished = false; // read from any thread

    SpreadsheetApplication& get() const
    {
        if (failure)
            std::rethrow_exception(failure);
        if (!application)
            throw SpreadsheetError(texts::kNoApplicationMade);
        return *application;
    }
};

// An application object whose every call goes through the link.
class ThreadedApplication : public SpreadsheetApplication {
public:
    ThreadedApplication(ThreadedSpreadsheetLink& link, std::shared_ptr<MadeApplication> made)
        : link_(link), made_(std::move(made))
    {
    }
    // The release, on the worker thread after whatever runs there now.
    ~ThreadedApplication() override
    {
        link_.call([made = std::move(made_)](SpreadsheetBackend&) mutable { made.reset(); }, false);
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
    bool isMade() const override { return made_->finished; }

private:
    void run(std::function<void(SpreadsheetApplication&)> action)
    {
        link_.call([made = made_, action = std::move(action)](SpreadsheetBackend&) { action(made->get()); });
    }

    ThreadedSpreadsheetLink& link_;
    std::shared_ptr<MadeApplication> made_;
};

} // namespace

// The workbook to make ready, shared with the backend's word that a shown
// one went, which may come on any thread and after the link is gone. The
// last asked for is made ready: one asked before it, not yet begun, is
// passed over.
struct Preparations {
    std::mutex mutex;
    int last = 0;
    QString path;
    WorkbookPasswords passwords;
    bool left = false;
    std::weak_ptr<CallThread> thread;

    // The number of a request for `path`, nothing once the program leaves.
    std::optional<int> ask(const QString& wanted, const WorkbookPasswords& wantedWith)
    {
        const std::lock_guard lock(mutex);
        if (left)
            return std::nullopt;
        path = wanted;
        passwords = wantedWith;
        return ++last;
    }
    // Asks again for the last one, if any.
    std::optional<int> askAgain()
    {
        const std::lock_guard lock(mutex);
        if (left || path.isEmpty())
            return std::nullopt;
        return ++last;
    }
    void leave()
    {
        const std::lock_guard lock(mutex);
        left = true;
    }
};

namespace {

void postPreparation(const std::shared_ptr<Preparations>& preparations,
                     const std::shared_ptr<SpreadsheetBackend>& backend, int request)
{
    const std::shared_ptr<CallThread> thread = preparations->thread.lock();
    if (!thread)
        return;
    thread->post([preparations, backend, request] {
        QString path;
        WorkbookPasswords passwords;
        {
            const std::lock_guard lock(preparations->mutex);
            if (preparations->last != request || preparations->left)
                return;
            path = preparations->path;
            passwords = preparations->passwords;
        }
        try {
            backend->prepareWorkbook(path, passwords);
        } catch (const SpreadsheetError&) {
        }
    });
}

} // namespace

ThreadedSpreadsheetLink::ThreadedSpreadsheetLink(std::unique_ptr<SpreadsheetBackend> backend)
    : backend_(std::move(backend)),
      limits_(backend_->limits()),
      freezeWatch_(limits_),
      worker_(std::make_unique<CallThread>()),
      checker_(std::make_unique<CallThread>()),
      warmer_(std::make_shared<CallThread>()),
      preparations_(std::make_shared<Preparations>())
{
    preparations_->thread = warmer_;
    backend_->tellWhenShownWorkbookGoes(
        [preparations = preparations_, backend = std::weak_ptr<SpreadsheetBackend>(backend_)] {
            const std::shared_ptr<SpreadsheetBackend> owner = backend.lock();
            if (const std::optional<int> request = preparations->askAgain(); request && owner)
                postPreparation(preparations, owner, *request);
        });
    // Leaving the event loop ends every wait at once: the program is ending.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] { ending_ = true; });
}

ThreadedSpreadsheetLink::~ThreadedSpreadsheetLink()
{
    leave();
}

std::unique_ptr<SpreadsheetApplication> ThreadedSpreadsheetLink::create()
{
    auto made = std::make_shared<MadeApplication>();
    call([made](SpreadsheetBackend& backend) { made->application = backend.create(); });
    made->finished = true;
    return std::make_unique<ThreadedApplication>(*this, made);
}

std::unique_ptr<SpreadsheetApplication> ThreadedSpreadsheetLink::makeInBackground(const Maker& make)
{
    auto made = std::make_shared<MadeApplication>();
    call(
        [made, make](SpreadsheetBackend& backend) {
            try {
                made->application = make(backend);
            } catch (...) {
                made->failure = std::current_exception();
            }
            made->finished = true;
        },
        false);
    return std::make_unique<ThreadedApplication>(*this, made);
}

void ThreadedSpreadsheetLink::startEarly()
{
    try {
        backend_->startEarly();
    } catch (const SpreadsheetError&) {
        return; // the first creation tells the user
    }
    // Beside the worker, so that the first calls need not wait for it.
    warmer_->post([backend = backend_, awaited = awaited_] {
        try {
            backend->warmUp([awaited] { return *awaited > 0; });
        } catch (const SpreadsheetError&) {
        }
    });
}

void ThreadedSpreadsheetLink::prepareWorkbook(const QString& path, const WorkbookPasswords& passwords)
{
    if (ending_)
        return;
    if (const std::optional<int> request = preparations_->ask(path, passwords))
        postPreparation(preparations_, backend_, *request);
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
    ++*awaited_;
    const auto done = qScopeGuard([this] { --*awaited_; });
    const HeldProgramTimers heldTimers;
    const WaitCursor hourglass;
    QEventLoop loop;
    std::optional<std::chrono::milliseconds> frozenFor;
    std::optional<QString> awaitingUserIn;
    auto nextWindowLook = pending->posted() + limits_.firstCheck;
    QTimer clock;
    clock.setInterval(limits_.tick);
    connect(&clock, &QTimer::timeout, &loop, [&] {
        if (const auto now = steady_clock::now(); now >= nextWindowLook) {
            tellAwaitingUser(backend_->windowAwaitingUser(), awaitingUserIn);
            nextWindowLook = now + limits_.windowLook;
        }
        frozenFor = frozen(pending);
        if (frozenFor || ending_)
            loop.quit();
    });
    if (pending->quitWhenDone(&loop) && !ending_) {
        clock.start();
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    pending->quitWhenDone(nullptr);
    tellAwaitingUser(std::nullopt, awaitingUserIn);
    if (pending->done()) {
        pending->rethrowError();
        return;
    }
    pending->abandon();
    if (frozenFor) {
        const bool ended = backend_->killUnanswering();
        if (ended) {
            // The question still waiting on the killed office means nothing
            // more; its thread ends by itself once the end reaches it.
            checker_->finish(steady_clock::now());
            checker_ = std::make_unique<CallThread>();
            check_.reset();
        }
        throw SpreadsheetError(frozenReason(*frozenFor, ended), SpreadsheetError::Kind::NotAnswering);
    }
    throw SpreadsheetError(programEnding());
}

void ThreadedSpreadsheetLink::tellAwaitingUser(const std::optional<QString>& window, std::optional<QString>& told) const
{
    if (window == told)
        return;
    told = window;
    if (awaitingUserNotice_)
        awaitingUserNotice_(window);
}

std::optional<std::chrono::milliseconds> ThreadedSpreadsheetLink::frozen(const std::shared_ptr<PendingCall>& pending)
{
    std::optional<FreezeWatch::Question> last;
    if (check_)
        last = FreezeWatch::Question{check_->posted(), check_->over() ? std::optional(check_->ended()) : std::nullopt};
    const FreezeWatch::Verdict verdict =
        freezeWatch_.look(steady_clock::now(), pending->posted(), last, stillStarting(backend_->stage()));
    if (verdict.ask) {
        // A failed question (nothing started yet, or gone) is no sign of a
        // frozen application: the call itself fails soon enough.
        check_ = checker_->post([backend = backend_] {
            try {
                backend->checkAnswers();
            } catch (const SpreadsheetError&) {
            }
        });
    }
    return verdict.frozenFor;
}

bool ThreadedSpreadsheetLink::leave()
{
    if (left_)
        return joined_;
    left_ = true;
    preparations_->leave();
    // The application's end on a thread of its own: the backend keeps, ends
    // or kills it within the leaving bound, whatever it is doing. Nothing is
    // judged frozen meanwhile: a call that waits for it is over, or comes
    // back once it is gone.
    CallThread ender;
    const std::shared_ptr<PendingCall> end = ender.post([backend = backend_] {
        try {
            backend->leave();
        } catch (const SpreadsheetError&) {
        }
    });
    end->waitOver(limits_.leaving);
    const std::initializer_list<CallThread*> threads{&ender, worker_.get(), warmer_.get(), checker_.get()};
    for (CallThread* thread : threads)
        thread->stop();
    const auto deadline = steady_clock::now() + limits_.joining;
    joined_ = true;
    for (CallThread* thread : threads)
        joined_ = thread->finish(deadline) && joined_;
    return joined_;
}

} // namespace tarbo
