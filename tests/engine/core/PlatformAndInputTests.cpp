/*
 * Checks the platform's text and address helpers, the input queue and the random generator
 * directly, without an engine or a scene. Input events are queued first and take effect at the
 * next BeginFrame, so the input tests call it by hand wherever a frame should begin.
 */
#include <gtest/gtest.h>

#include "engine/core/Platform.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"

using namespace engine;

TEST(Platform, FormatsCurrencyTheEnglishWay) {
    Platform p;
    struct Case {
        // 64 bits wide because the last amount, five thousand million, does not fit in 32.
        int64_t amount;
        const char* text;
    } cases[] = {{0, "$0"},         {999, "$999"},           {1234, "$1,234"},
                 {-1234, "-$1,234"}, {1000000, "$1,000,000"}, {5000000000LL, "$5,000,000,000"}};
    for (auto& c : cases) EXPECT_EQ(p.FormatCurrency(c.amount), c.text) << c.amount;
}

TEST(Platform, OpensOnlyWebAddresses) {
    Platform p;
    p.OpenURL("https://example.org/privacy");
    EXPECT_EQ(p.lastOpenedURL, "https://example.org/privacy");
    // Two other schemes and an address with a space in it are among the refused ones. A refusal
    // shows as the last opened address staying what it was.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://a b", ""}) {
        p.OpenURL(bad);
        EXPECT_EQ(p.lastOpenedURL, "https://example.org/privacy") << bad;
    }
}

TEST(Input, PointerPhasesFollowTheQueuedEvents) {
    Input in;
    in.QueuePointerDown({10, 20});
    in.BeginFrame();
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    // From x 10 to x 15 gives the delta of (5, 0) checked below. A frame without events then turns
    // the touch Stationary.
    in.QueuePointerMove({15, 20});
    in.BeginFrame();
    EXPECT_FALSE(in.GetMouseButtonDown(0));
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.GetTouch(0).deltaPosition, (Vec2{5, 0}));
    in.BeginFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
    in.QueuePointerUp();
    in.BeginFrame();
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch stays readable for the one frame of its release and is gone at the next
    // BeginFrame.
    in.BeginFrame();
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(Input, TouchThatBeginsAndEndsInOneFrameIsAnEndedTouch) {
    Input in;
    in.QueuePointerDown({1, 1});
    in.QueuePointerUp();
    in.QueueKey(Key::Escape);
    // Both events land in one frame, so the down and up flags are set together while the button
    // does not count as held. A quick tap is thus not lost between frames.
    in.BeginFrame();
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    EXPECT_FALSE(in.GetMouseButton(0));
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(in.GetKeyDown(Key::Escape));
    in.BeginFrame();
    EXPECT_FALSE(in.GetKeyDown(Key::Escape));
}

TEST(Random, SameSeedSameSequenceAndRangesHold) {
    Random a(42), b(42);
    for (int i = 0; i < 100; ++i) {
        // The upper bound is left out: Range(3, 7) gives 3 to 6.
        int v = a.Range(3, 7);
        EXPECT_EQ(v, b.Range(3, 7));
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 7);
    }
    // An empty range gives back its lower bound.
    EXPECT_EQ(a.Range(5, 5), 5);
    float f = a.Value();
    EXPECT_GE(f, 0.0f);
    EXPECT_LE(f, 1.0f);
}
