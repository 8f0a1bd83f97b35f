/*
 * Breaks contracts on purpose and watches two outlets, the failure handler and the log. Broken
 * captures both for the length of a test, and the tests count what arrives in each. The macro's
 * result, the number of reports and the lazy building of the message are checked in turn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Contract.h"
#include "engine/core/Log.h"
#include "tests/FailOnContractErrors.h"

namespace {

// The handler and the log lines while a test breaks contracts on purpose.
struct Broken {
    std::vector<std::string> handled;
    std::vector<std::string> logged;
    engine::ContractFailureHandler previous;
    int listener = 0;

    // Both callbacks capture `this`, so the object must stay where it was built until the
    // destructor has unhooked them.
    Broken() {
        engine::Log::SetEcho(false);
        previous = engine::SetContractFailureHandler(
            [this](const std::string& text) { handled.push_back(text); });
        listener = engine::Log::AddListener([this](engine::LogKind kind, const std::string& t) {
            if (kind == engine::LogKind::Assert) logged.push_back(t);
        });
    }
    ~Broken() {
        engine::Log::RemoveListener(listener);
        engine::SetContractFailureHandler(previous);
    }
};

// One shared VR_ASSERT gives repeated failures the same place in the source, which is what the
// once-per-place log rule counts by.
bool Check(const int* reference) { return VR_ASSERT(reference, "the reference is set"); }

}  // namespace

TEST(Contract, AKeptContractIsTrueAndSaysNothing) {
    Broken b;
    int value = 1;
    EXPECT_TRUE(Check(&value));
    EXPECT_TRUE(b.handled.empty());
    EXPECT_TRUE(b.logged.empty());
}

TEST(Contract, ABrokenOneIsFalseReachesTheHandlerEveryTimeAndTheLogOnce) {
    Broken b;
    EXPECT_FALSE(Check(nullptr));
    EXPECT_FALSE(Check(nullptr));
    ASSERT_EQ(b.handled.size(), 2u);
    ASSERT_EQ(b.logged.size(), 1u);
    EXPECT_EQ(b.logged[0], b.handled[0]);
    // What, the condition and the place, the file by its own name only.
    EXPECT_EQ(b.logged[0].rfind("contract broken: the reference is set (reference) at "
                                "ContractTests.cpp:",
                                0),
              0u)
        << b.logged[0];
    // Another place has its own first time.
    EXPECT_FALSE(VR_ASSERT(1 + 1 == 3, "arithmetic"));
    // The second place logs although the first has used up its turn: three failures so far, two
    // log lines.
    EXPECT_EQ(b.logged.size(), 2u);
}

TEST(Contract, WhatIsOnlyWorkedOutWhenTheContractBreaks) {
    Broken b;
    int built = 0;
    auto what = [&built] {
        ++built;
        return std::string("costly");
    };
    EXPECT_TRUE(VR_ASSERT(true, what()));
    EXPECT_EQ(built, 0);
    EXPECT_FALSE(VR_ASSERT(false, what()));
    EXPECT_EQ(built, 1);
}
