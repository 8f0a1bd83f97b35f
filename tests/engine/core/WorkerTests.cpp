#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Worker.h"
#include "tests/engine/core/WorkerGate.h"

namespace engine {
namespace {

using Gate = WorkerGate;

// The order jobs ran in, written by the worker and read once they are done.
struct Ran {
    std::mutex mutex;
    std::vector<std::string> order;
    std::function<void()> Note(std::string name) {
        return [this, name] {
            std::lock_guard<std::mutex> lock(mutex);
            order.push_back(name);
        };
    }
};

TEST(Worker, JobsRunInTheirOrderWithTheFrontFirstAndACancelledOneNever) {
    Ran ran;
    Gate gate;
    Worker worker;
    auto blocker = worker.Post([&gate] { gate.Block(); });
    gate.AwaitEntered();
    auto a = worker.Post(ran.Note("a"));
    auto b = worker.Post(ran.Note("b"));
    auto c = worker.Post(ran.Note("c"));
    auto urgent = worker.Post(ran.Note("urgent"), Worker::Place::Front);
    EXPECT_TRUE(worker.Hurry(c));
    EXPECT_FALSE(worker.Hurry(blocker));
    worker.Cancel(b);
    // A job cancelled before it began is done at once, for whoever waits on it.
    EXPECT_TRUE(b->Done());
    EXPECT_FALSE(a->Done());
    gate.Open();
    worker.Wait(a);
    EXPECT_EQ(ran.order, (std::vector<std::string>{"c", "urgent", "a"}));
    EXPECT_TRUE(c->Done() && urgent->Done());
}

TEST(Worker, ClosingFinishesTheKeptJobsAndDropsTheOthersYetEveryJobIsDone) {
    Ran ran;
    Gate gate;
    std::shared_ptr<Worker::Job> kept, dropped, running, keptLate, droppedLate;
    {
        Worker worker;
        running = worker.Post([&] {
            gate.Block();
            ran.Note("running")();
        });
        gate.AwaitEntered();
        dropped = worker.Post(ran.Note("dropped"));
        kept = worker.Post(ran.Note("kept"), Worker::Place::Back, Worker::Keep::Yes);
        // Closed while the worker is inside the first job: what it takes next, it takes
        // knowing it is closing.
        worker.Close();
        droppedLate = worker.Post(ran.Note("dropped late"));
        EXPECT_TRUE(droppedLate->Done());
        gate.Open();
        worker.Wait(kept);
        // Kept and posted after closing, it still runs: on the worker if it has not left yet,
        // else where it is posted.
        keptLate = worker.Post(ran.Note("kept late"), Worker::Place::Back, Worker::Keep::Yes);
    }
    EXPECT_EQ(ran.order, (std::vector<std::string>{"running", "kept", "kept late"}));
    // Waiting on a job of a worker that has gone returns at once.
    kept->Wait();
    dropped->Wait();
    keptLate->Wait();
    EXPECT_TRUE(running->Done() && kept->Done() && dropped->Done() && keptLate->Done());
}

TEST(Worker, WhatAJobCapturedGoesWhenItIsDoneNotWithItsLastHandle) {
    auto payload = std::make_shared<int>(7);
    std::weak_ptr<int> watch = payload;
    std::shared_ptr<Worker::Job> job;
    std::atomic<int> seen{0};
    {
        Worker worker;
        job = worker.Post([payload = std::move(payload), &seen] { seen = *payload; });
        worker.Wait(job);
    }
    EXPECT_EQ(seen.load(), 7);
    EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace engine
