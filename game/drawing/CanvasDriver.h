#pragma once
// The canvas's frame procedure as a plain class: pointer state, frame time and the screen
// mapping go in; paint goes into the Canvas, and what the scene has to show or do (the gun's
// place, the hold bar, vibration, the "Fill" event, the fill tutorial) comes out in a
// FrameResult. The scene component only reads the engine's input, calls Frame and applies it.
//
// A frame: anchors and gun point (GunTracker), the screen band, the gun's place and the screen
// edge, the line style pause, then the drawing step (hold gate, skin query, fill decision,
// painting step or fill step) or the release step, and at the end the running fill's pass.
#include <functional>

#include "engine/math/Vector.h"
#include "game/drawing/Canvas.h"
#include "game/drawing/CanvasTransform.h"
#include "game/drawing/FillDecision.h"
#include "game/drawing/GunTracker.h"
#include "game/drawing/HoldGate.h"

namespace Penwork {

// The primary pointer in one frame, screen pixels with the origin at the bottom-left.
struct PointerState {
    int touchCount = 0;
    engine::Vec2 position{};
    bool held = false;
    bool pressedThisFrame = false;
};

// How the drawing screen maps between screen pixels and the world, and where the skin is.
struct DrawingScene {
    engine::Vec2 screenSize{1125, 2436};
    std::function<engine::Vec3(engine::Vec2)> screenToWorld;
    std::function<engine::Vec2(engine::Vec3)> worldToScreen;
    // The 2D point query on the drawing layers: is there skin under this world point?
    std::function<bool(engine::Vec2)> skinAt;
    CanvasTransform canvas;
};

// What the scene shows and does after a frame.
struct FrameResult {
    enum class Vibration { None, Start, Pause, Stop };
    enum class Tutorial { None, Retry, Passed };

    LayerChanges changes;
    bool gunPlaced = false;
    engine::Vec3 gunPosition{};
    engine::Vec3 holdFramePosition{};
    bool holdBarShown = false;  // the bar's visibility this frame
    float holdBarValue = 0;
    bool hideFillHand = false;
    Vibration vibration = Vibration::None;
    bool sendFillEvent = false;
    Tutorial fillTutorial = Tutorial::None;
};

class CanvasDriver {
public:
    explicit CanvasDriver(Canvas& canvas) : canvas(canvas) {}
    // The fill lesson pins the gun until it is passed.
    bool Pinned() const { return fillTutorial && !releaseOB; }

    // The pen and the switches the drawing screen sets.
    Color Pen_Colour{0, 0, 0, 1};
    int Pen_Width = 5;
    bool Can_Draw = true;
    float offsetX = 0;
    float offsetY = 1.25f;
    // How far the hold bar's frame hangs below the gun, world units.
    float holdFrameDrop = 0.2f;
    float waitTime = 0;
    float drawTime = 0;
    // "LvlDone" = 1: the fill tutorial pins the gun until one second of filling.
    bool fillTutorial = false;
    bool releaseOB = false;
    bool Reset_Canvas_On_Play = true;
    // Share of the screen height where a touch may begin.
    float bandBottom = 0.37f;
    float bandTop = 0.85f;

    GunTracker gun;
    HoldGate hold;
    FillDecision fill;

    // When the canvas is enabled.
    LayerChanges Enable();
    // When the canvas is disabled: its routines stop, so a fill in progress is dropped.
    void Disable() { canvas.StopFloodFill(); }
    // When the application loses or regains focus, or pauses.
    void FocusChanged() { gun.Forget(); }
    LayerChanges ResetCanvas();
    FrameResult Frame(const PointerState& pointer, float deltaTime, const DrawingScene& scene);

    bool StartedDrawing() const { return startedDrawing; }
    bool VibrationRecorded() const { return vibrationRecorded; }

    bool mouse_held_down = false;
    bool mouse_was_previously_held_down = false;
    bool no_drawing_on_current_drag = false;
    bool drew = false;
    bool isDrawing = false;
    bool canVibrate = false;
    float currentWaitTime = 0;
    float currentDrawTime = 0;

private:
    struct Step {
        const PointerState& pointer;
        float deltaTime;
        const DrawingScene& scene;
        FrameResult& out;
        engine::Vec2 d{};  // the gun point on the canvas, world units
    };
    void Update(Step& step);
    bool DrawingStep(Step& step);
    void FillStep(Step& step);
    void ReleaseStep(Step& step);
    void StopFill(FrameResult& out);
    engine::Vec2 Pixel(engine::Vec2 world, const DrawingScene& scene) const;

    Canvas& canvas;
    bool startedDrawing = false;
    bool vibrationRecorded = false;
    bool fillStartedThisFrame = false;
};

}  // namespace Penwork
