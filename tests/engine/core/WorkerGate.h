#pragma once
// Holds the engine's worker inside a job until Open, as a slow disk would, so a test can queue
// behind it or make the frame loop wait for it.
#include <condition_variable>
#include <mutex>

namespace engine {

class WorkerGate {
public:
    // Called from the job: returns once the gate is opened.
    void Block() {
        std::unique_lock<std::mutex> lock(mutex);
        entered = true;
        changed.notify_all();
        changed.wait(lock, [this] { return open; });
    }
    // Returns once the worker is inside Block.
    void AwaitEntered() {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return entered; });
    }
    void Open() {
        std::lock_guard<std::mutex> lock(mutex);
        open = true;
        changed.notify_all();
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool open = false;
};

}  // namespace engine
