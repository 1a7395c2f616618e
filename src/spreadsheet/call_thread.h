#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class QEventLoop;

namespace tarbo {

// One call run on a CallThread, from its posting to its end, shared between
// the thread that posted it and the thread that runs it.
class PendingCall {
public:
    using Clock = std::chrono::steady_clock;

    explicit PendingCall(std::function<void()> work);

    Clock::time_point posted() const { return posted_; }
    // Run by the thread, unless the poster gave up on the call before.
    void run();

    // Blocks the calling thread, bounded; true when the call is over.
    bool waitOver(std::chrono::milliseconds bound) const;
    bool done() const;
    // Answered, or given up on: nothing more will come of it.
    bool over() const;
    Clock::time_point ended() const;
    // The loop to quit once the call is done; false when it is done already.
    bool quitWhenDone(QEventLoop* loop);
    void abandon();
    void rethrowError() const;

private:
    enum class State { Queued, Running, Done, Abandoned };

    std::function<void()> work_;
    const Clock::time_point posted_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    State state_ = State::Queued;
    std::exception_ptr error_;
    Clock::time_point ended_;
    QEventLoop* waiting_ = nullptr;
};

// A thread that runs calls one after the other, in the order posted.
class CallThread {
public:
    CallThread();
    ~CallThread();
    CallThread(const CallThread&) = delete;
    CallThread& operator=(const CallThread&) = delete;

    std::shared_ptr<PendingCall> post(std::function<void()> work);

    // Drops the calls not yet started and lets the thread end once the
    // running one is over.
    void stop();

    // Stops the thread; true when it ended by the deadline. Otherwise it is
    // left to end by itself (it holds nothing of this object).
    bool finish(PendingCall::Clock::time_point deadline);

private:
    struct Queue {
        std::mutex mutex;
        std::condition_variable changed;
        std::deque<std::shared_ptr<PendingCall>> calls;
        bool stopping = false;
        bool ended = false;

        void serve();
    };

    std::shared_ptr<Queue> queue_;
    std::thread thread_;
    bool finished_ = false;
};

} // namespace tarbo
