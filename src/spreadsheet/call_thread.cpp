/*
 * Runs posted work one piece at a time on a thread of its own, and lets the poster wait for a
 * piece or give up on it. post() queues a call; serve() takes it off and runs it, and its outcome
 * is kept under the call's own mutex. The thread shares ownership of the queue, so it can outlive
 * its CallThread.
 */
#include "spreadsheet/call_thread.h"

#include <QEventLoop>
#include <QMetaObject>

namespace tarbo {

PendingCall::PendingCall(std::function<void()> work) : work_(std::move(work)), posted_(Clock::now()) {}

void PendingCall::run()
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
        // An exception that left the thread's function would end the program; it is kept for
        // rethrowError() instead.
        error = std::current_exception();
    }
    work_ = nullptr; // what it holds goes on this thread
    const std::lock_guard lock(mutex_);
    error_ = error;
    ended_ = Clock::now();
    // A call abandoned while its work ran stays Abandoned, though its error and end time are
    // recorded.
    if (state_ == State::Running)
        state_ = State::Done;
    // Under the lock, so that quitWhenDone(nullptr) returns only once the loop is no longer used
    // here; queued, so that the quit runs on the loop's own thread.
    if (waiting_)
        QMetaObject::invokeMethod(waiting_, "quit", Qt::QueuedConnection);
    changed_.notify_all();
}

bool PendingCall::waitOver(std::chrono::milliseconds bound) const
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, bound, [&] { return state_ == State::Done || state_ == State::Abandoned; });
}

bool PendingCall::done() const
{
    const std::lock_guard lock(mutex_);
    return state_ == State::Done;
}

bool PendingCall::over() const
{
    const std::lock_guard lock(mutex_);
    return state_ == State::Done || state_ == State::Abandoned;
}

PendingCall::Clock::time_point PendingCall::ended() const
{
    const std::lock_guard lock(mutex_);
    return ended_;
}

bool PendingCall::quitWhenDone(QEventLoop* loop)
{
    const std::lock_guard lock(mutex_);
    waiting_ = loop;
    return state_ != State::Done;
}

void PendingCall::abandon()
{
    const std::lock_guard lock(mutex_);
    waiting_ = nullptr;
    if (state_ != State::Done)
        state_ = State::Abandoned;
    changed_.notify_all();
}

void PendingCall::rethrowError() const
{
    const std::lock_guard lock(mutex_);
    if (error_)
        std::rethrow_exception(error_);
}

CallThread::CallThread() : queue_(std::make_shared<Queue>())
{
    thread_ = std::thread([queue = queue_] { queue->serve(); });
}

CallThread::~CallThread()
{
    finish(PendingCall::Clock::now());
}

std::shared_ptr<PendingCall> CallThread::post(std::function<void()> work)
{
    auto pending = std::make_shared<PendingCall>(std::move(work));
    const std::lock_guard lock(queue_->mutex);
    queue_->calls.push_back(pending);
    queue_->changed.notify_all();
    return pending;
}

void CallThread::stop()
{
    const std::lock_guard lock(queue_->mutex);
    for (const std::shared_ptr<PendingCall>& pending : queue_->calls)
        pending->abandon();
    queue_->calls.clear();
    queue_->stopping = true;
    queue_->changed.notify_all();
}

bool CallThread::finish(PendingCall::Clock::time_point deadline)
{
    // Already joined or detached: a later call, such as the destructor's, repeats the first
    // result.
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

void CallThread::Queue::serve()
{
    for (;;) {
        std::shared_ptr<PendingCall> next;
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return stopping || !calls.empty(); });
            // Empty here means stopping, since the wait ends otherwise only with a call queued.
            if (calls.empty())
                break;
            next = std::move(calls.front());
            calls.pop_front();
        }
        // Run without the queue's lock, so a long call blocks neither post() nor stop().
        next->run();
    }
    const std::lock_guard lock(mutex);
    ended = true;
    changed.notify_all();
}

} // namespace tarbo
