/*
 * Checks the order in which an event calls its handlers, and what adding or removing does between
 * and during calls.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/sdk/SdkEvent.h"

using namespace engine;

TEST(SdkEvent, CallsInAddOrderAndRemoveTakesOutEveryHandlerOfItsOwner) {
    SdkEvent<int> event;
    std::string calls;
    int a = 0, b = 0;
    event.Add(&a, [&](int v) { calls += "a" + std::to_string(v); });
    event.Add(&b, [&](int v) { calls += "b" + std::to_string(v); });
    event.Add(&a, [&](int) { calls += "A"; });
    event.Invoke(1);
    // One Remove drops both handlers of a, so the second Invoke adds just "b2".
    event.Remove(&a);
    event.Invoke(2);
    EXPECT_EQ(calls, "a1b1Ab2");
    EXPECT_FALSE(event.Has(&a));
}

TEST(SdkEvent, ChangesDuringACallTakeEffectFromTheNextOne) {
    SdkEvent<> event;
    std::string calls;
    int a = 0, b = 0, c = 0;
    event.Add(&a, [&] {
        calls += "a";
        event.Remove(&b);
        event.Add(&c, [&] { calls += "c"; });
    });
    event.Add(&b, [&] { calls += "b"; });
    event.Invoke();
    // The first call gives "ab", as b still runs and c waits. The second gives "ac"; the c it adds
    // again waits too.
    event.Invoke();
    EXPECT_EQ(calls, "aba" "c");
}
