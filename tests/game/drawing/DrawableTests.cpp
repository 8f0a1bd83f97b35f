// The canvas component in a scene built by the skin canvas builder, driven through the engine's
// input and clock: what a finger on the screen does to the layers, the gun and the haptics.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/sdk/Haptics.h"
#include "engine/storage/KeyValueStore.h"
#include "game/base/GameEvents.h"
#include "game/base/SaveKeys.h"
#include "game/base/Vibrations.h"
#include "game/drawing/Drawable.h"
#include "game/drawing/SkinZoom.h"
#include "game/scoring/CompletitionCheck.h"
#include "game/scenes/GameSceneParts.h"
#include "game/scenes/SkinCanvas.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using Penwork::Color;
using Penwork::Color32;
using Penwork::Drawable;
using Penwork::PixelLayer;

constexpr double dt = 1.0 / 60.0;
// A still touch passes the 0.75 s hold gate on its 47th frame (see the driver's tests).
constexpr int GateFrames = 47;
const Color32 Clean{0, 0, 0, 0};
const Color32 Black{0, 0, 0, 255};
const Color32 MaskLine{186, 255, 0, 255};
const Color32 MaskFill{168, 0, 255, 255};

int Painted(const PixelLayer& layer) {
    int n = 0;
    for (const Color32& c : layer.pixels) n += c == Clean ? 0 : 1;
    return n;
}

struct SkinCanvas : ::testing::Test {
    engine::Engine engine;
    GameSceneParts parts;
    Drawable* drawable = nullptr;
    std::function<void(engine::KeyValueStore&)> seed;

    void SetUp() override { Drawable::Pen_Colour = Color(0, 0, 0, 1); }
    void TearDown() override {
        Drawable::Pen_Colour = Color(0, 0, 0, 1);
        Drawable::Pen_Width = 5;
        Vibrations::Unbind(engine);
        GameEvents::Dispose();
    }

    // The scene: the studio's camera and root, then the skin canvas, shown.
    void Build(bool show = true) {
        engine.Set(engine::KeyValueStore::OpenInMemory());
        if (seed) seed(store());
        engine.Set(std::make_unique<engine::Resources>(VR_ASSET_DIR));
        engine.Set(std::make_unique<engine::Haptics>(engine));
        Vibrations::Bind(engine);
        GameEvents::Init(&engine);
        engine.scenes().AddToBuild("Test", [this](engine::Scene& scene) {
            parts = {};
            parts.scene = &scene;
            auto& cameraObject = scene.CreateObject("Main Camera");
            cameraObject.tag = "MainCamera";
            cameraObject.transform.localPosition = {0, 0, -10};
            parts.camera = &cameraObject.AddComponent<engine::Camera>();
            parts.camera->orthographicSize = 12.18f;
            parts.studio = &scene.CreateObject("Studio");
            BuildSkinCanvas(parts);
        });
        engine.scenes().LoadScene("Test");
        engine.Step(dt);
        drawable = parts.drawable;
        if (show) Show();
    }
    void Show() {
        parts.gunBrush->SetActive(true);
        drawable->gameObject().SetActive(true);
    }
    engine::KeyValueStore& store() { return engine.Get<engine::KeyValueStore>(); }

    // The finger position that puts a fresh gun (no anchors yet) over layer pixel (x, y).
    Vec2 FingerFor(float x, float y) const {
        float perPixel = parts.skinPatchRect.width / 512.0f;
        Vec3 world{parts.skinPatchRect.x + (x + 0.25f) * perPixel,
                   parts.skinPatchRect.y + (y + 0.25f) * perPixel - Drawable::offsetY, 0};
        Vec3 screen = parts.camera->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
    void Down(Vec2 at) {
        engine.input().QueuePointerDown(at);
        engine.Step(dt);
    }
    void Hold(Vec2 at, int frames) {
        for (int i = 0; i < frames; ++i) {
            engine.input().QueuePointerMove(at);
            engine.Step(dt);
        }
    }
    // From the current finger position to `to`, one frame per step.
    void Drag(Vec2 from, Vec2 to, int frames) {
        for (int i = 1; i <= frames; ++i) {
            engine.input().QueuePointerMove(from + (to - from) * (float(i) / float(frames)));
            engine.Step(dt);
        }
    }
    void Up() {
        engine.input().QueuePointerUp();
        Frames(2);
    }
    // A whole stroke: down, through the hold gate, a straight drag, up.
    void Stroke(Vec2 from, Vec2 to, int frames) {
        Down(from);
        Hold(from, GateFrames);
        Drag(from, to, frames);
        Up();
    }
    void WriteMask(const std::function<Color32(int, int)>& at) {
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512; ++x) parts.maskLayer->SetPixel32(x, y, at(x, y));
        parts.maskLayer->Apply();
    }
    const PixelLayer& Committed() const { return drawable->canvas()->layer1(); }
    const PixelLayer& StrokeLayer() const { return drawable->canvas()->layer2(); }
    Vec3 GunPosition() const { return parts.gunBrush->transform.position(); }
};

TEST_F(SkinCanvas, BuildsHiddenUntilShownAndFramesThePatchInTheDrawingBand) {
    Build(false);
    ASSERT_NE(drawable, nullptr);
    EXPECT_EQ(Drawable::Instance, drawable);
    EXPECT_FALSE(drawable->gameObject().activeSelf());
    EXPECT_FALSE(parts.gunBrush->activeSelf());
    Vec3 bottom = parts.camera->WorldToScreenPoint({0, parts.skinPatchRect.y, 0});
    Vec3 top = parts.camera->WorldToScreenPoint({0, parts.skinPatchRect.yMax(), 0});
    EXPECT_NEAR(bottom.y, 0.37f * 2436, 1.0f);
    EXPECT_NEAR(top.y, 0.85f * 2436, 1.0f);
    // Hidden, the skin is not there for the gun's query.
    Vec2 centre{0, parts.skinPatchRect.y + parts.skinPatchRect.height / 2};
    EXPECT_EQ(engine::Physics2D::OverlapPoint(*parts.scene, centre), nullptr);
    Show();
    EXPECT_NE(engine::Physics2D::OverlapPoint(*parts.scene, centre,
                                              engine::LayerMask::Bit(engine::LayerMask::Skin)),
              nullptr);
}

TEST_F(SkinCanvas, AStrokeIsShownWhileDrawnAndCommittedWhenTheFingerLifts) {
    Build();
    Down(FingerFor(100, 200));
    Hold(FingerFor(100, 200), GateFrames);
    Drag(FingerFor(100, 200), FingerFor(300, 200), 20);
    EXPECT_EQ(StrokeLayer().At(200, 200), Black);
    EXPECT_EQ(Committed().At(200, 200), Clean);
    // The renderer's textures hold what the canvas holds.
    EXPECT_EQ(drawable->layer2->GetPixel32(200, 200), Black);
    EXPECT_TRUE(drawable->StartedDrawing());
    Up();
    EXPECT_EQ(Committed().At(200, 200), Black);
    EXPECT_EQ(drawable->layer1->GetPixel32(200, 200), Black);
    EXPECT_EQ(drawable->layer2->GetPixel32(200, 200), Clean);
    // The canvas's own renderer shows the committed drawing: the scorer reads it there.
    auto* own = drawable->gameObject().GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->sprite->texture, drawable->layer1);
}

TEST_F(SkinCanvas, AStrokeThatBeginsOffTheMaskLeavesOpaqueMaskPixelsButOneThatBeginsOnItDoesNot) {
    Build();
    // A mask line three pixels wide down column 200..202 and a mask area right of column 300.
    WriteMask([](int x, int) {
        if (x >= 200 && x <= 202) return MaskLine;
        return x >= 300 ? MaskFill : Clean;
    });
    Stroke(FingerFor(150, 200), FingerFor(250, 200), 20);
    EXPECT_EQ(Committed().At(199, 200), Black);
    EXPECT_EQ(Committed().At(201, 200), Clean);
    EXPECT_EQ(Committed().At(203, 200), Black);

    // The next touch moves the gun by the finger's displacement only: from where the gun was
    // left (pixel 250 of row 200) right onto the mask area, then back over the line.
    Vec2 finger = FingerFor(250, 300);
    Down(finger);
    Drag(finger, finger + (FingerFor(340, 300) - FingerFor(250, 300)), 10);
    Hold(finger + (FingerFor(340, 300) - FingerFor(250, 300)), GateFrames);
    Drag(finger + (FingerFor(340, 300) - FingerFor(250, 300)),
         finger + (FingerFor(160, 300) - FingerFor(250, 300)), 30);
    Up();
    // Begun on the mask, the stroke paints the line too.
    EXPECT_EQ(Committed().At(201, 200), Black);
}

TEST_F(SkinCanvas, TheNextTouchMovesTheGunLikeATrackpadUnlessFocusWasLostMeanwhile) {
    Build();
    Vec2 first = FingerFor(200, 200);
    Stroke(first, FingerFor(220, 200), 5);
    Vec3 leftAt = GunPosition();
    // Elsewhere on the screen: the gun stays where it was and follows the displacement.
    Vec2 second = FingerFor(300, 300);
    Down(second);
    EXPECT_NEAR(GunPosition().x, leftAt.x, 1e-4f);
    EXPECT_NEAR(GunPosition().y, leftAt.y, 1e-4f);
    Drag(second, second + Vec2(40, 0), 4);
    EXPECT_NEAR(GunPosition().x, leftAt.x + 0.4f, 1e-4f);
    Hold(second + Vec2(40, 0), GateFrames);
    Up();

    // After the focus comes back, no new anchors: gun = finger + the last drag's offset
    // between where its gun and its finger started.
    Vec3 gunAnchor = leftAt;
    Vec3 fingerAnchor = parts.camera->ScreenToWorldPoint({second.x, second.y, 0});
    engine.SendFocus(false);
    engine.SendFocus(true);
    Vec2 third = FingerFor(100, 150);
    Down(third);
    Vec3 finger = parts.camera->ScreenToWorldPoint({third.x, third.y, 0});
    EXPECT_NEAR(GunPosition().x, finger.x + (gunAnchor.x - fingerAnchor.x), 1e-3f);
    EXPECT_NEAR(GunPosition().y, finger.y + (gunAnchor.y - fingerAnchor.y), 1e-3f);
}

TEST_F(SkinCanvas, AStrokeInProgressIsKeptWhileTheWindowIsAwayAndEndsWhereItWas) {
    Build();
    for (bool releasedMeanwhile : {false, true}) {
        drawable->ResetCanvas();
        drawable->gameObject().SetActive(false);
        drawable->gameObject().SetActive(true);
        Down(FingerFor(100, 200));
        Hold(FingerFor(100, 200), GateFrames);
        Drag(FingerFor(100, 200), FingerFor(200, 200), 10);
        const PixelLayer before = StrokeLayer();
        const float gameTime = static_cast<float>(engine.time().time);
        engine.SendFocus(false);
        // Moves made meanwhile never reach the canvas.
        Drag(FingerFor(200, 200), FingerFor(300, 300), 30);
        if (releasedMeanwhile) engine.input().QueuePointerUp();
        Frames(30);
        EXPECT_EQ(StrokeLayer().pixels, before.pixels) << releasedMeanwhile;
        EXPECT_EQ(Painted(Committed()), 0) << releasedMeanwhile;
        EXPECT_FLOAT_EQ(static_cast<float>(engine.time().time), gameTime);
        engine.SendFocus(true);
        if (releasedMeanwhile) {
            // The release arrives with the first frame of play: the stroke is committed.
            Frames(2);
            EXPECT_EQ(Committed().At(150, 200), Black);
            EXPECT_EQ(Committed().At(300, 300), Clean);
        } else {
            // Still held: the stroke goes on from where it was, without a new hold.
            Drag(FingerFor(200, 200), FingerFor(200, 260), 10);
            Up();
            EXPECT_EQ(Committed().At(150, 200), Black);
            EXPECT_EQ(Committed().At(201, 230), Black);
        }
    }
}

struct LineStyleCase {
    float waitTime;
    float drawTime;
    int minRuns;
    int maxRuns;
};

TEST_F(SkinCanvas, LineStylesLeaveALineDashesOrDots) {
    const LineStyleCase cases[] = {{0, 0, 1, 1}, {0.2f, 0.2f, 2, 3}, {0.2f, 0, 4, 7}};
    Build();
    for (const LineStyleCase& style : cases) {
        drawable->waitTime = style.waitTime;
        drawable->drawTime = style.drawTime;
        drawable->ResetCanvas();
        drawable->gameObject().SetActive(false);
        drawable->gameObject().SetActive(true);
        // One second along row 200, slowly: 60 frames for 300 pixels.
        Down(FingerFor(100, 200));
        Hold(FingerFor(100, 200), GateFrames - 1);
        Drag(FingerFor(100, 200), FingerFor(400, 200), 60);
        int runs = 0;
        bool inRun = false;
        for (int x = 0; x < 512; ++x) {
            bool painted = !(StrokeLayer().At(x, 200) == Clean);
            if (painted && !inRun) ++runs;
            inRun = painted;
        }
        EXPECT_GE(runs, style.minRuns) << style.waitTime << " " << style.drawTime;
        EXPECT_LE(runs, style.maxRuns) << style.waitTime << " " << style.drawTime;
        Up();
        // A pause of the line style holds the release back until it is over.
        Frames(15);
    }
}

TEST_F(SkinCanvas, EraserStrokesShowTranslucentAndClearOnlyWhatTheyCoveredWhenCommitted) {
    Build();
    Drawable::Pen_Width = 10;
    Stroke(FingerFor(100, 200), FingerFor(400, 200), 30);
    ASSERT_EQ(Committed().At(150, 200), Black);
    ASSERT_EQ(Committed().At(350, 200), Black);
    // The eraser from the gun's place (pixel 400) back to 250.
    Drawable::Pen_Colour = Color::From32({0, 0, 0, 60});
    Vec2 finger = FingerFor(300, 300);
    Down(finger);
    Hold(finger, GateFrames);
    Drag(finger, finger + (FingerFor(250, 200) - FingerFor(400, 200)), 30);
    EXPECT_EQ(StrokeLayer().At(350, 200), (Color32{0, 0, 0, 60}));
    EXPECT_EQ(Committed().At(350, 200), Black);
    Up();
    EXPECT_EQ(Committed().At(350, 200), Clean);
    EXPECT_EQ(Committed().At(150, 200), Black);
}

TEST_F(SkinCanvas, FarAwayPointersAndTouchesWithinOneFrameChangeNothing) {
    Build();
    // A touch that begins and ends in one frame.
    engine.input().QueuePointerDown(FingerFor(200, 200));
    engine.input().QueuePointerUp();
    Frames(3);
    // Touches far outside the screen, and a drag that runs off it after the gate.
    for (Vec2 far : {Vec2(-1e7f, 1200), Vec2(500, 1e8f), Vec2(1e9f, -1e9f)}) {
        Down(far);
        Hold(far, GateFrames + 5);
        Up();
    }
    EXPECT_EQ(Painted(Committed()), 0);
    EXPECT_EQ(Painted(StrokeLayer()), 0);
    Vec2 start = FingerFor(200, 200);
    Down(start);
    Hold(start, GateFrames - 2);
    Drag(start, Vec2(-5e6f, 4e7f), 3);
    Hold(Vec2(-5e6f, 4e7f), 10);
    Up();
    EXPECT_EQ(Painted(Committed()), 0);
    EXPECT_EQ(Painted(StrokeLayer()), 0);
}

TEST_F(SkinCanvas, TheGunVibratesOnEveryThirdFrameWhileItWorksAndStopsAtTheRelease) {
    Build();
    auto& haptics = engine.Get<engine::Haptics>();
    Vec2 at = FingerFor(200, 200);
    Down(at);
    Hold(at, GateFrames - 2);
    EXPECT_EQ(haptics.playedCount(), 0);
    EXPECT_FALSE(drawable->Vibrating());
    Hold(at, 1);  // the first dab starts the vibration
    EXPECT_TRUE(drawable->Vibrating());
    EXPECT_EQ(haptics.playedCount(), 1);
    Hold(at, 9);
    EXPECT_EQ(haptics.playedCount(), 1 + 3);
    Up();
    EXPECT_FALSE(drawable->Vibrating());
    Frames(9);
    EXPECT_EQ(haptics.playedCount(), 4);
}

TEST_F(SkinCanvas, TheFillTutorialNeedsOneSecondOfFillingAtThePatchCentre) {
    seed = [](engine::KeyValueStore& s) { SaveKeys::LvlDone.Write(s, 1); };
    Build();
    Drawable::Pen_Width = 20;
    Drawable::Pen_Colour = Color(1, 0, 0, 1);
    // Wherever the finger is, the gun works at the skin patch's centre, where the lesson's
    // ring and heart are (above the screen's centre).
    Vec2 anywhere = FingerFor(100, 400);
    Down(anywhere);
    Vec3 centre = drawable->transform().position();
    EXPECT_GT(parts.camera->WorldToScreenPoint(centre).y, 1218 + 200);
    EXPECT_NEAR(GunPosition().x, centre.x, 1e-4f);
    EXPECT_NEAR(GunPosition().y, centre.y, 1e-4f);
    // The gate, five frames to fill mode, 0.3 s of holding, then 0.9 s of filling: too short.
    Hold(anywhere, GateFrames + 4 + 18 + 40);
    EXPECT_GT(Painted(StrokeLayer()), 0);
    Up();
    // The release runs again on the idle frames that follow; each run clears the drawing.
    Frames(3);
    EXPECT_EQ(Painted(Committed()), 0);
    EXPECT_FALSE(drawable->frameDriver()->releaseOB);
    // A second try that fills long enough (the tutorial's counter keeps adding up).
    Down(anywhere);
    Hold(anywhere, GateFrames + 4 + 18 + 30);
    Up();
    EXPECT_TRUE(drawable->frameDriver()->releaseOB);
    EXPECT_GT(Painted(Committed()), 0);
    // From then on the gun follows the finger again.
    Down(anywhere + Vec2(0, 40));
    EXPECT_GT(std::fabs(GunPosition().y - centre.y), 0.2f);
}

TEST_F(SkinCanvas, ThePlayedLevelsCounterStartsAtZeroAndRunsRoundFourLevels) {
    Build(false);
    EXPECT_TRUE(SaveKeys::NumOfGames.Exists(store()));
    EXPECT_EQ(SaveKeys::NumOfGames.Read(store()), 0);
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
        GameEvents::Publish(GameEvents::BackToHome{});
        seen.push_back(SaveKeys::NumOfGames.Read(store()));
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0, 1}));
    EXPECT_FALSE(drawable->usePainThreshold);
    EXPECT_EQ(drawable->currentPainFill, 0.0f);
}

TEST_F(SkinCanvas, TheCanvasRemembersTheSelectedTattooWhileHidden) {
    Build(false);
    GameEvents::TattooSelected selected;
    selected.index = 7;
    GameEvents::Publish(selected);
    EXPECT_EQ(drawable->tattooIndex, 7);
}

// The same finger, fed to a bare canvas and driver with the same mapping, gives the same
// pixels; and the textures the scene shows hold them too.
TEST_F(SkinCanvas, LayersAfterAScriptedStrokeEqualWhatThePixelEngineGives) {
    Build();
    WriteMask([](int x, int y) { return (x / 40 + y / 40) % 3 == 0 ? MaskFill : Clean; });
    Penwork::Canvas canvas(512, 512);
    Penwork::PixelLayer mask(512, 512);
    parts.maskLayer->GetPixels32(mask.pixels);
    canvas.SetMask(mask);
    Penwork::CanvasDriver driver(canvas);
    driver.Enable();
    Penwork::DrawingScene scene;
    engine::Camera* camera = parts.camera;
    scene.screenToWorld = [camera](Vec2 p) { return camera->ScreenToWorldPoint({p.x, p.y, 0}); };
    scene.worldToScreen = [camera](Vec3 p) {
        Vec3 s = camera->WorldToScreenPoint(p);
        return Vec2{s.x, s.y};
    };
    engine::Scene* owner = parts.scene;
    scene.skinAt = [owner](Vec2 p) {
        return engine::Physics2D::OverlapPoint(*owner, p,
                                               engine::LayerMask::Bit(engine::LayerMask::Skin));
    };
    Vec3 at = drawable->transform().position();
    scene.canvas = {{at.x, at.y}, 1, 1, parts.skinPatchRect.width};

    // After each engine frame the input still holds what the canvas read in it.
    auto mirror = [&] {
        const engine::Input& in = engine.input();
        Penwork::PointerState p{in.touchCount(),
                                in.touchCount() > 0 ? in.GetTouch(0).position
                                                    : in.mousePosition(),
                                in.GetMouseButton(0), in.GetMouseButtonDown(0)};
        driver.Pen_Colour = Drawable::Pen_Colour;
        driver.Pen_Width = Drawable::Pen_Width;
        driver.Frame(p, static_cast<float>(dt), scene);
    };
    auto step = [&](std::function<void()> queue) {
        queue();
        engine.Step(dt);
        mirror();
    };
    struct Move {
        Vec2 to;
        int frames;
        bool held;
    };
    Drawable::Pen_Width = 10;
    Vec2 finger = FingerFor(80, 120);
    step([&] { engine.input().QueuePointerDown(finger); });
    const Move moves[] = {{FingerFor(80, 120), GateFrames, true},
                          {FingerFor(420, 380), 40, true},
                          {FingerFor(420, 100), 25, true}};
    for (const Move& m : moves) {
        Vec2 from = finger;
        for (int i = 1; i <= m.frames; ++i) {
            finger = from + (m.to - from) * (float(i) / float(m.frames));
            step([&] { engine.input().QueuePointerMove(finger); });
        }
    }
    step([&] { engine.input().QueuePointerUp(); });
    // A fill with the largest pen, lifted while it spreads.
    Drawable::Pen_Width = 20;
    Drawable::Pen_Colour = Color(0, 0, 1, 1);
    step([&] { engine.input().QueuePointerDown(finger); });
    for (int i = 0; i < GateFrames + 4 + 18 + 30; ++i) step([] {});
    step([&] { engine.input().QueuePointerUp(); });
    step([] {});

    ASSERT_GT(Painted(canvas.layer1()), 1000);
    EXPECT_EQ(Committed().pixels, canvas.layer1().pixels);
    EXPECT_EQ(StrokeLayer().pixels, canvas.layer2().pixels);
    EXPECT_EQ(drawable->layer1->GetPixels32(), canvas.layer1().pixels);
    EXPECT_EQ(drawable->layer2->GetPixels32(), canvas.layer2().pixels);
}

}  // namespace

// --- Zoom ------------------------------------------------------------------------------------

namespace {

// The skin zoomed by wheel notches about a screen point, in one frame.
void ZoomBy(engine::Engine& engine, Vec2 at, float notches) {
    engine.input().QueuePointerMove(at);
    engine.input().QueueScroll(notches);
    engine.Step(dt);
}

float Scored(const PixelLayer& drawing, const PixelLayer& reference) {
    game::CompletitionCheck check;
    check.Begin(game::PixelView{reference.width, reference.height, reference.pixels.data()},
                game::PixelView{drawing.width, drawing.height, drawing.pixels.data()}, true);
    while (!check.Done()) check.Step();
    return check.Score();
}

}  // namespace

TEST_F(SkinCanvas, ADrawingMadeZoomedPaintsAndScoresExactlyAsTheSameDrawingUnzoomed) {
    Build();
    // The reference: a bar along row 200.
    PixelLayer reference(512, 512);
    for (int x = 170; x < 290; ++x)
        for (int y = 195; y < 206; ++y) reference.pixels[x + y * 512] = Black;
    struct Pass {
        float notches;
        Vec2 about;
    } passes[] = {{0, {}}, {3, {503, 1427}}, {6, {503, 1427}}};
    std::vector<PixelLayer> drawings;
    for (const Pass& pass : passes) {
        drawable->ResetCanvas();
        drawable->gameObject().SetActive(false);
        drawable->gameObject().SetActive(true);
        if (pass.notches > 0) ZoomBy(engine, pass.about, pass.notches);
        ASSERT_EQ(drawable->skinZoom().zoomed(), pass.notches > 0);
        // Finger positions that put the gun over these layer pixels at this zoom; the gun's
        // height above the finger is the same on the screen at every zoom.
        const Penwork::SkinZoom zoom = drawable->skinZoom();
        auto finger = [&](float x, float y) {
            float perPixel = parts.skinPatchRect.width / 512.0f;
            Vec2 skin{parts.skinPatchRect.x + (x + 0.25f) * perPixel,
                      parts.skinPatchRect.y + (y + 0.25f) * perPixel};
            Vec2 world = zoom.ToWorld(skin) - Vec2{0, Drawable::offsetY};
            Vec3 screen = parts.camera->WorldToScreenPoint({world.x, world.y, 0});
            return Vec2{screen.x, screen.y};
        };
        // The first stroke places the gun at the finger; later ones move it like a trackpad,
        // by the finger's displacement on the screen.
        Stroke(finger(180, 200), finger(280, 200), 20);
        Vec2 gunOnScreen = finger(280, 200);
        Vec2 next = finger(230, 230);
        Down(next);
        Hold(next, GateFrames);
        Drag(next, next + (finger(230, 260) - gunOnScreen), 10);
        Up();
        drawings.push_back(Committed());
    }
    ASSERT_GT(Painted(drawings[0]), 1000);
    ASSERT_GT(Scored(drawings[0], reference), 0);
    for (size_t i = 1; i < drawings.size(); ++i) {
        EXPECT_TRUE(drawings[i].pixels == drawings[0].pixels) << "zoom pass " << i;
        EXPECT_EQ(Scored(drawings[i], reference), Scored(drawings[0], reference));
    }
}

TEST_F(SkinCanvas, TheGunHangsAsFarAboveTheFingerOnTheScreenAtEveryZoom) {
    Build();
    Vec2 finger = FingerFor(256, 256);
    // The frames a still touch waits before the gun paints.
    auto gate = [&] {
        Down(finger);
        int frames = 1;
        while (Painted(StrokeLayer()) == 0 && frames < 200) {
            Hold(finger, 1);
            ++frames;
        }
        return frames;
    };
    const int unzoomedGate = gate();
    Vec3 unzoomed = parts.camera->WorldToScreenPoint(GunPosition());
    Up();
    ZoomBy(engine, finger, 100);
    EXPECT_FLOAT_EQ(drawable->skinZoom().zoom(), Penwork::SkinZoom::MaxZoom);
    drawable->ResetCanvas();
    EXPECT_EQ(gate(), unzoomedGate);
    Vec3 zoomed = parts.camera->WorldToScreenPoint(GunPosition());
    EXPECT_NEAR(zoomed.y - finger.y, unzoomed.y - finger.y, 0.5f);
    EXPECT_NEAR(zoomed.x - finger.x, unzoomed.x - finger.x, 0.5f);
    Up();
}

TEST_F(SkinCanvas, TwoFingersPinchAndPanWithoutPaintingAndADoubleTapReturnsToOneX) {
    Build();
    Vec2 centre = FingerFor(256, 256);
    // A stroke in progress ends when the second finger comes down.
    Down(centre);
    Hold(centre, GateFrames + 5);
    ASSERT_GT(Painted(StrokeLayer()), 0);
    engine.input().QueueSecondDown(centre + Vec2{200, 0});
    // As at a lift, the stroke and then the lift's last dab are committed.
    Frames(2);
    const int committed = Painted(Committed());
    EXPECT_GT(committed, 0);
    // Spread to twice the distance, then pan both fingers: the skin follows, nothing paints.
    Vec3 before = drawable->transform().position();
    for (int i = 1; i <= 60; ++i) {
        float t = static_cast<float>(i) / 60.0f;
        engine.input().QueuePointerMove(centre - Vec2{100 * t, 0});
        engine.input().QueueSecondMove(centre + Vec2{200 + 100 * t, 0});
        engine.Step(dt);
    }
    EXPECT_NEAR(drawable->skinZoom().zoom(), 2.0f, 1e-3f);
    for (int i = 1; i <= 10; ++i) {
        engine.input().QueuePointerMove(centre - Vec2{100, 0} + Vec2{0, 10.0f * i});
        engine.input().QueueSecondMove(centre + Vec2{300, 0} + Vec2{0, 10.0f * i});
        engine.Step(dt);
    }
    EXPECT_GT(drawable->transform().position().y, before.y);
    EXPECT_FLOAT_EQ(drawable->transform().localScale.x, drawable->skinZoom().zoom());
    // The first finger stays down alone for a while after the second lifts: still no paint.
    engine.input().QueueSecondUp();
    Hold(centre, GateFrames + 10);
    Up();
    EXPECT_EQ(Painted(Committed()), committed);
    EXPECT_EQ(Painted(StrokeLayer()), 0);

    // Two quick taps on the skin: back to 1x, where the skin was.
    for (int tap = 0; tap < 2; ++tap) {
        Down(centre);
        Up();
    }
    EXPECT_FALSE(drawable->skinZoom().zoomed());
    EXPECT_NEAR(drawable->transform().position().x, before.x, 1e-4f);
    EXPECT_NEAR(drawable->transform().position().y, before.y, 1e-4f);
    EXPECT_EQ(Painted(Committed()), committed);
}

TEST(SkinZoom, StaysBetweenOneAndThreeTimesAndAlwaysCoversTheSkinArea) {
    Penwork::SkinZoom zoom;
    zoom.SetBounds({-5, 0, 10, 10});
    zoom.ZoomAbout({0, 5}, 10);
    EXPECT_FLOAT_EQ(zoom.zoom(), 3);
    zoom.ZoomAbout({0, 5}, 0.01f);
    EXPECT_FLOAT_EQ(zoom.zoom(), 1);
    EXPECT_EQ(zoom.offset(), (Vec2{}));
    // About a point inside: the skin point under it stays under it.
    zoom.ZoomAbout({2, 6}, 2);
    Vec2 back = zoom.ToWorld({2, 6});
    EXPECT_NEAR(back.x, 2, 1e-5f);
    EXPECT_NEAR(back.y, 6, 1e-5f);
    // About the corner, or panned far away: the zoomed skin still covers the area.
    struct Case {
        Vec2 at;
        float factor;
    } cases[] = {{{-5, 0}, 1.5f}, {{5, 10}, 1.5f}, {{500, -500}, 1.1f}};
    for (const Case& c : cases) {
        zoom.ZoomAbout(c.at, c.factor);
        Vec2 low = zoom.ToWorld({-5, 0});
        Vec2 high = zoom.ToWorld({5, 10});
        EXPECT_LE(low.x, -5 + 1e-4f);
        EXPECT_LE(low.y, 0 + 1e-4f);
        EXPECT_GE(high.x, 5 - 1e-4f);
        EXPECT_GE(high.y, 10 - 1e-4f);
    }
    // Two slow taps are not a double tap; two quick ones are.
    EXPECT_FALSE(zoom.Tapped({1, 1}, 0.5f, 10.0));
    EXPECT_FALSE(zoom.Tapped({1, 1}, 0.1f, 10.6));
    EXPECT_FALSE(zoom.Tapped({1, 1}, 0.1f, 11.5));
    EXPECT_TRUE(zoom.zoomed());
    EXPECT_TRUE(zoom.Tapped({3, 1}, 0.1f, 11.7));
    EXPECT_FALSE(zoom.zoomed());
}

TEST_F(SkinCanvas, TheDrawingsHistoryReplaysToTheCommittedLayerAndStartsOverOnReset) {
    Build();
    Stroke(FingerFor(100, 200), FingerFor(300, 200), 20);
    Drawable::Pen_Colour = Color(1, 0, 0, 1);
    Vec2 finger = FingerFor(250, 300);
    Down(finger);
    Hold(finger, GateFrames);
    Drag(finger, finger + Vec2{0, 150}, 15);
    Up();
    // The largest needle held still fills; the fill's pixels are part of the history too.
    Drawable::Pen_Width = 20;
    Down(finger);
    Hold(finger, GateFrames + 60);
    Up();
    ASSERT_GE(drawable->strokeLog().Entries(), 3);
    EXPECT_TRUE(drawable->strokeLog().Replay().pixels == Committed().pixels);
    drawable->ResetCanvas();
    EXPECT_EQ(drawable->strokeLog().Entries(), 0);
    EXPECT_TRUE(drawable->strokeLog().Replay().pixels == Committed().pixels);
}
