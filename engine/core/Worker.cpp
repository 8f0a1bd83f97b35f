/*
 * Runs posted jobs one at a time in queue order, on a background thread or, in an Emscripten build
 * without pthreads, on the caller's thread inside Post or Wait. Run, skipped or dropped, a job
 * ends in Finish, which releases its work and wakes whoever waits on it. The queue and the stop
 * flags share the worker's mutex, while each job guards its own state with a second one. Close
 * lets kept jobs still run and drops the others.
 */
#include "engine/core/Worker.h"

#include <algorithm>

namespace engine {

bool Worker::Job::Done() const {
    std::lock_guard<std::mutex> lock(mutex);
    return done;
}

void Worker::Job::Wait() const {
    std::unique_lock<std::mutex> lock(mutex);
    finished.wait(lock, [this] { return done; });
}

void Worker::Job::Run() {
    bool skip = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Read under the lock, so a Cancel that comes before this point skips the work; one that
        // comes later lets it run to its end.
        skip = cancelled || done;
    }
    if (!skip && work) work();
    Finish();
}

void Worker::Job::Finish() {
    // What the work captured (a copy of the pixels, say) goes now, not when the last handle
    // does.
    std::function<void()> spent;
    {
        std::lock_guard<std::mutex> lock(mutex);
        spent = std::move(work);
        done = true;
    }
    finished.notify_all();
}

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)

Worker::Worker() : thread([this] { Loop(); }) {}

Worker::~Worker() {
    Close();
    thread.join();
}

void Worker::Close() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    queued.notify_all();
}

std::shared_ptr<Worker::Job> Worker::Post(std::function<void()> work, Place place, Keep keep) {
    auto job = std::make_shared<Job>();
    job->work = std::move(work);
    job->kept = keep == Keep::Yes;
    bool late = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // A kept job posted after Close still queues until the worker has seen an empty queue and
        // set through under this same mutex, so none is left behind unrun.
        late = stopping && (through || !job->kept);
        if (!late) {
            if (place == Place::Front)
                waiting.push_front(job);
            else
                waiting.push_back(job);
        }
    }
    // Once closed, a job that would be dropped is dropped now, and a kept one runs here when
    // the worker has already left.
    if (late) {
        if (job->kept)
            job->Run();
        else
            job->Finish();
        return job;
    }
    queued.notify_one();
    return job;
}

void Worker::Wait(const std::shared_ptr<Job>& job) {
    if (job) job->Wait();
}

void Worker::Loop() {
    for (;;) {
        std::shared_ptr<Job> job;
        bool last = false;
        {
            std::unique_lock<std::mutex> lock(mutex);
            queued.wait(lock, [this] { return stopping || !waiting.empty(); });
            // The wait ends with an empty queue only when stopping, so the thread leaves after the
            // queue has drained.
            if (waiting.empty()) {
                through = true;
                return;
            }
            job = std::move(waiting.front());
            waiting.pop_front();
            last = stopping;
        }
        // Stopping, only what the player expects on the disk still runs.
        if (last && !job->kept)
            job->Finish();
        else
            job->Run();
    }
}

#else

Worker::Worker() = default;

Worker::~Worker() { Close(); }

void Worker::Close() {
    closed = true;
    // Kept jobs ran inside Post, so what waits here is dropped without running.
    for (auto& job : waiting) job->Finish();
    waiting.clear();
}

std::shared_ptr<Worker::Job> Worker::Post(std::function<void()> work, Place place, Keep keep) {
    auto job = std::make_shared<Job>();
    job->work = std::move(work);
    job->kept = keep == Keep::Yes;
    if (job->kept) {
        job->Run();
    } else if (closed) {
        job->Finish();
    } else if (place == Place::Front) {
        waiting.push_front(job);
    } else {
        waiting.push_back(job);
    }
    return job;
}

void Worker::Wait(const std::shared_ptr<Job>& job) {
    if (!job) return;
    auto at = std::find(waiting.begin(), waiting.end(), job);
    // Taken out before it runs, so Close does not meet it again.
    if (at != waiting.end()) waiting.erase(at);
    if (!job->Done()) job->Run();
}

#endif

bool Worker::Hurry(const std::shared_ptr<Job>& job) {
    std::lock_guard<std::mutex> lock(mutex);
    auto at = std::find(waiting.begin(), waiting.end(), job);
    // False for a job already taken, finished or never queued.
    if (at == waiting.end()) return false;
    waiting.erase(at);
    waiting.push_front(job);
    return true;
}

void Worker::Cancel(const std::shared_ptr<Job>& job) {
    if (!job) return;
    {
        std::lock_guard<std::mutex> lock(job->mutex);
        job->cancelled = true;
    }
    bool unqueued = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto at = std::find(waiting.begin(), waiting.end(), job);
        if (at != waiting.end()) {
            waiting.erase(at);
            unqueued = true;
        }
    }
    // Nobody will run a job taken off the queue, so without this its waiters would block forever.
    if (unqueued) job->Finish();
}

}  // namespace engine
