#pragma once
// The engine's one worker thread, the exception to its one-thread rule: it runs pure jobs
// (decoding a picture, encoding one, writing files the game has handed over) while frames go
// on. A job touches no game state and writes no log line; it works on what it was given and
// leaves its outcome in a place of its own, which the frame loop reads once the job is done.
//
// Jobs run one at a time in the order they were posted, except that a job posted or hurried
// to the front goes ahead of every job not yet begun. A job that is cancelled before it
// begins never runs; one already running finishes, and its outcome is left unread.
//
// When the worker is destroyed, a job in progress finishes, every job that was posted as kept
// (one whose outcome is a file the player expects on the disk) still runs, and the others are
// dropped. A job is done either way, so nobody waits for it for ever.
//
// A browser build without threads has no thread: a kept job runs as it is posted, any other
// when it is waited for.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace engine {

class Worker {
public:
    enum class Place { Back, Front };
    enum class Keep { No, Yes };

    class Job {
    public:
        // Whether the job has run (or will never run); its outcome may be read once true.
        bool Done() const;
        // Blocks until the job is done.
        void Wait() const;

    private:
        friend class Worker;
        mutable std::mutex mutex;
        mutable std::condition_variable finished;
        std::function<void()> work;
        bool done = false;
        bool cancelled = false;
        bool kept = false;
        // Runs the work (unless cancelled) and marks the job done; the work goes with it.
        void Run();
        void Finish();
    };

    Worker();
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    std::shared_ptr<Job> Post(std::function<void()> work, Place place = Place::Back,
                              Keep keep = Keep::No);
    // Moves a job not begun yet to the front; false when the worker has taken it.
    bool Hurry(const std::shared_ptr<Job>& job);
    // Waits for the job, running it here first when this build has no thread.
    void Wait(const std::shared_ptr<Job>& job);
    // A job not begun never runs; it is done at once.
    void Cancel(const std::shared_ptr<Job>& job);
    // Begins the shutdown the destructor does, without waiting for it: the job in progress
    // finishes, the kept jobs still run and the others are dropped. A job posted afterwards
    // is dropped at once, or run where it is posted when kept and the worker is through.
    void Close();

private:
    std::mutex mutex;
    std::deque<std::shared_ptr<Job>> waiting;
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    void Loop();
    std::condition_variable queued;
    bool stopping = false;
    // Set by the worker as it leaves, once nothing is left to run.
    bool through = false;
    // Last, so it starts once the rest is ready.
    std::thread thread;
#else
    bool closed = false;
#endif
};

}  // namespace engine
