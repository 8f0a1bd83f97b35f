// The frame procedure on a 64 x 64 canvas: the gun's trackpad movement, the screen band, the
// hold gate, the fill decision and its timing, line styles, the skin rule and the tutorial.
#include <gtest/gtest.h>

#include "game/drawing/CanvasDriver.h"

namespace Penwork {
namespace {

using engine::Vec2;
using engine::Vec3;

constexpr float dt = 1.0f / 60.0f;
const Color32 BlackByte{0, 0, 0, 255};
// Frames a still touch takes to pass the 0.75 s hold gate: 45 additions of 1/60 s fall just
// short of 0.75 in float, so the 47th frame is the first that works.
constexpr int GateFrames = 47;

// Screen 1000 x 2000 pixels, 100 pixels a world unit. The canvas, 64 pixels of 0.1 world units,
// is centred at world (5, 10), the screen's centre; the skin is the canvas's square.
DrawingScene TestScene() {
    DrawingScene scene;
    scene.screenSize = {1000, 2000};
    scene.screenToWorld = [](Vec2 p) { return Vec3(p.x / 100, p.y / 100, 0); };
    scene.worldToScreen = [](Vec3 p) { return Vec2(p.x * 100, p.y * 100); };
    scene.skinAt = [](Vec2 p) { return p.x >= 1.8f && p.x <= 8.2f && p.y >= 6.8f && p.y <= 13.2f; };
    scene.canvas = {{5, 10}, 1, 1, 6.4f};
    return scene;
}

// The finger position that puts the gun point over canvas pixel (x, y).
Vec2 FingerFor(float x, float y) { return {500 + (x - 32) * 10, 1000 + (y - 32) * 10 - 125}; }

struct DrawingFrame : ::testing::Test {
    Canvas canvas{64, 64};
    CanvasDriver driver{canvas};
    DrawingScene scene = TestScene();
    bool down = false;
    FrameResult last;

    void SetUp() override { driver.Enable(); }
    FrameResult Frame(Vec2 finger, bool held) {
        PointerState p{held ? 1 : 0, finger, held, held && !down};
        down = held;
        last = driver.Frame(p, dt, scene);
        return last;
    }
    // Holds still at the finger for a number of frames.
    void Hold(Vec2 finger, int frames) {
        for (int i = 0; i < frames; ++i) Frame(finger, true);
    }
    void Drag(Vec2 from, Vec2 to, int frames) {
        for (int i = 0; i <= frames; ++i)
            Frame(from + (to - from) * (float(i) / float(frames)), true);
    }
    void Lift(Vec2 finger) {
        Frame(finger, false);
        Frame(finger, false);
    }
    int Painted(const PixelLayer& layer) const {
        int n = 0;
        for (const Color32& c : layer.pixels) n += c == Color32{} ? 0 : 1;
        return n;
    }
};

TEST_F(DrawingFrame, GunHoversAboveTheFirstTouchAndThenMovesLikeATrackpad) {
    Frame({400, 900}, true);
    EXPECT_TRUE(last.gunPlaced);
    EXPECT_NEAR(last.gunPosition.y, 9.0f + 1.25f, 1e-4f);
    EXPECT_NEAR(last.gunPosition.x, 4.0f, 1e-4f);
    Drag({400, 900}, {450, 900}, 5);
    Lift({450, 900});
    // The next touch starts elsewhere; the gun stays where it was and moves by the displacement.
    Frame({700, 1200}, true);
    EXPECT_NEAR(last.gunPosition.x, 4.5f, 1e-4f);
    Frame({720, 1200}, true);
    EXPECT_NEAR(last.gunPosition.x, 4.7f, 1e-4f);
    EXPECT_NEAR(last.gunPosition.y, 10.25f, 1e-4f);
}

TEST_F(DrawingFrame, AfterFocusLossTheGunKeepsThePreviousFingerToGunOffset) {
    Frame({400, 900}, true);
    Hold({400, 900}, 50);
    Lift({400, 900});
    Frame({500, 900}, true);  // anchors: gun at 4.0, finger at 500
    Hold({500, 900}, 50);
    Drag({500, 900}, {520, 900}, 2);  // gun at 4.2
    Lift({520, 900});
    driver.FocusChanged();
    Frame({300, 1100}, true);
    // No new anchors: gun = finger + (old gun anchor - old finger anchor) = 3.0 + (4.0 - 5.0).
    EXPECT_NEAR(last.gunPosition.x, 2.0f, 1e-4f);
}

TEST_F(DrawingFrame, TouchesThatBeginOutsideTheBandDoNothingButDragsMayLeaveIt) {
    Frame({500, 700}, true);  // 35 % of the screen height
    EXPECT_FALSE(last.gunPlaced);
    Hold({500, 700}, 60);
    EXPECT_EQ(Painted(canvas.layer2()), 0);
    Lift({500, 700});

    Vec2 start = FingerFor(32, 32);
    Frame(start, true);
    Hold(start, 50);
    Frame({start.x, 600}, true);  // now below the band, still held
    EXPECT_TRUE(last.gunPlaced);
}

TEST_F(DrawingFrame, TouchReleasedBeforeTheHoldWaitNeverPaints) {
    Vec2 at = FingerFor(32, 32);
    Hold(at, 44);  // 0.73 s
    EXPECT_TRUE(last.holdBarShown);
    EXPECT_NEAR(last.holdBarValue, 43 * dt / 0.75f, 1e-4f);
    Lift(at);
    EXPECT_EQ(Painted(canvas.layer1()), 0);
    EXPECT_EQ(Painted(canvas.layer2()), 0);
    Frame(at, true);
    EXPECT_EQ(last.holdBarValue, 0.0f);
    int frames = 1;
    while (Painted(canvas.layer2()) == 0 && frames < 100) {
        Frame(at, true);
        ++frames;
    }
    EXPECT_EQ(frames, GateFrames);
}

TEST_F(DrawingFrame, OnlyTheLargestPenFillsAfterFiveStillFramesAndThreeTenthsOfASecond) {
    for (int width : {5, 10, 20}) {
        canvas.ResetCanvas();
        driver.Pen_Width = width;
        Vec2 at = FingerFor(32, 32);
        Hold(at, GateFrames);  // through the hold gate: the first dab
        int fillFrame = -1;
        for (int i = 1; i <= 60 && fillFrame < 0; ++i) {
            if (Frame(at, true).sendFillEvent) fillFrame = i;
        }
        Lift(at);
        if (width < 20) {
            EXPECT_EQ(fillFrame, -1) << width;
        } else {
            // Fill mode begins on the fifth working frame (four after the first dab) and the
            // fill starts 18 frames (0.3 s) after that.
            EXPECT_EQ(fillFrame, 4 + 18);
        }
    }
}

TEST_F(DrawingFrame, MovingFifteenPixelsFromWhereTheFillBeganEndsItAndMergesIt) {
    driver.Pen_Width = 20;
    driver.Pen_Colour = Color(0, 0, 1, 1);
    Vec2 at = FingerFor(32, 32);
    Hold(at, GateFrames + 22);
    ASSERT_TRUE(canvas.HasFloodFill());
    ASSERT_EQ(canvas.FloodFillRadius(), 5);
    Hold(at, 3);
    EXPECT_EQ(canvas.FloodFillRadius(), 5 + 3 * 3);
    // 14 pixels keep filling; the decision only looks every fifth frame.
    for (int i = 0; i < 5; ++i) Frame(at + Vec2(14, 0), true);
    EXPECT_TRUE(canvas.HasFloodFill());
    for (int i = 0; i < 5 && canvas.HasFloodFill(); ++i) Frame(at + Vec2(15, 0), true);
    EXPECT_FALSE(canvas.HasFloodFill());
    EXPECT_EQ(canvas.layer1().At(32, 32), (Color32{0, 0, 255, 255}));
}

TEST_F(DrawingFrame, ReleaseDuringAFillKeepsWhatHasSpread) {
    driver.Pen_Width = 20;
    driver.Pen_Colour = Color(0, 0, 1, 1);
    Vec2 at = FingerFor(32, 32);
    Hold(at, GateFrames + 22 + 4);
    ASSERT_EQ(canvas.FloodFillRadius(), 17);
    Frame(at, false);  // the release dab (radius 21) waits in the stroke layer for the next one
    EXPECT_FALSE(canvas.HasFloodFill());
    const Color32 blue{0, 0, 255, 255};
    EXPECT_EQ(canvas.layer1().At(32 + 17, 32), blue);
    EXPECT_EQ(canvas.layer1().At(32 + 18, 32), Color32{});
}

TEST_F(DrawingFrame, DottedLineStyleLeavesSeparateDots) {
    driver.waitTime = 0.2f;
    driver.drawTime = 0;
    Vec2 from = FingerFor(6, 32);
    Hold(from, GateFrames - 1);
    Drag(from, FingerFor(58, 32), 60);  // one second, 52 pixels
    // Along the row: dots of one dab each (radius 5), about 0.2 s apart, with gaps between.
    int runs = 0;
    bool inRun = false;
    for (int x = 0; x < 64; ++x) {
        bool painted = !(canvas.layer2().At(x, 32) == Color32{});
        if (painted && !inRun) ++runs;
        inRun = painted;
    }
    EXPECT_GE(runs, 4);
}

TEST_F(DrawingFrame, TouchWhoseFirstWorkingFrameIsOffTheSkinNeverPaints) {
    Vec2 off = FingerFor(-20, 32);
    Hold(off, GateFrames + 1);
    Drag(off, FingerFor(32, 32), 10);
    Hold(FingerFor(32, 32), 10);
    EXPECT_EQ(Painted(canvas.layer2()), 0);
    Lift(FingerFor(32, 32));
    EXPECT_EQ(Painted(canvas.layer1()), 0);
}

TEST_F(DrawingFrame, StrokeCommitsOnReleaseWithTheReleaseDab) {
    Vec2 at = FingerFor(20, 20);
    Hold(at, GateFrames);
    Drag(at, FingerFor(40, 20), 10);
    Frame(FingerFor(40, 20), false);
    EXPECT_EQ(canvas.layer1().At(30, 20), BlackByte);
    EXPECT_EQ(canvas.layer2().At(40, 26), BlackByte);  // the release dab, radius 6
    EXPECT_EQ(last.vibration, FrameResult::Vibration::Stop);
    Frame(FingerFor(40, 20), false);
    EXPECT_EQ(canvas.layer1().At(40, 26), BlackByte);
    EXPECT_EQ(Painted(canvas.layer2()), 0);
}

TEST_F(DrawingFrame, FillTutorialPinsTheGunAndRetriesBelowOneSecondOfFilling) {
    driver.fillTutorial = true;
    driver.Enable();
    driver.Pen_Width = 20;
    Vec2 anywhere = FingerFor(5, 50);
    Hold(anywhere, GateFrames + 22 + 30);  // half a second of filling
    EXPECT_NEAR(last.gunPosition.x, 5.0f, 1e-4f);
    Frame(anywhere, false);
    EXPECT_EQ(last.fillTutorial, FrameResult::Tutorial::Retry);
    // The release itself commits the fill; the release steps of the following idle frames
    // clear the committed layer again, the last one after committing the release dab.
    Frame(anywhere, false);
    Frame(anywhere, false);
    EXPECT_EQ(last.fillTutorial, FrameResult::Tutorial::Retry);
    EXPECT_EQ(Painted(canvas.layer1()), 0);
    Hold(anywhere, GateFrames + 22 + 31);
    Frame(anywhere, false);
    EXPECT_EQ(last.fillTutorial, FrameResult::Tutorial::Passed);
    EXPECT_TRUE(driver.releaseOB);
}

TEST_F(DrawingFrame, NothingHappensWhileDrawingIsSwitchedOff) {
    driver.Can_Draw = false;
    Hold(FingerFor(32, 32), 80);
    EXPECT_FALSE(last.gunPlaced);
    EXPECT_EQ(Painted(canvas.layer2()), 0);
}

TEST_F(DrawingFrame, PointerFarOffTheScreenResetsTheGun) {
    Frame({500, 1000}, true);
    Frame({5e8f, 1000}, true);
    EXPECT_FALSE(last.gunPlaced);
    EXPECT_TRUE(driver.gun.resetBrush);
    EXPECT_EQ(Painted(canvas.layer2()), 0);
}

}  // namespace
}  // namespace Penwork
