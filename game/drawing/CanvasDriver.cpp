#include "game/drawing/CanvasDriver.h"

#include <cmath>

namespace Penwork {

using engine::Vec2;
using engine::Vec3;

LayerChanges CanvasDriver::Enable() {
    fill.Enable();
    releaseOB = false;
    gun.Enable();
    fill.filled = false;
    startedDrawing = false;
    canvas.firstClick = true;
    canvas.startedPenwork = true;
    LayerChanges changes;
    if (Reset_Canvas_On_Play) changes = ResetCanvas();
    canvas.ReadStrokeLayer();
    return changes;
}

LayerChanges CanvasDriver::ResetCanvas() {
    fill.fillingFrameSkip = 4;
    return canvas.ResetCanvas();
}

Vec2 CanvasDriver::Pixel(Vec2 world, const DrawingScene& scene) const {
    return scene.canvas.WorldToPixelCoordinates(world, canvas.Width(), canvas.Height());
}

FrameResult CanvasDriver::Frame(const PointerState& pointer, float deltaTime,
                                const DrawingScene& scene) {
    FrameResult out;
    Step step{pointer, deltaTime, scene, out};
    fillStartedThisFrame = false;
    // The pain meter is never switched on, so its decay holds it at 0: nothing to do here.
    // Without a camera mapping there is no gun point to work with.
    if (Can_Draw && scene.screenToWorld && scene.worldToScreen) Update(step);
    // The fill's routine resumes after every component's update, whatever the update did.
    if (canvas.HasFloodFill() && !fillStartedThisFrame) out.changes.Add(canvas.FloodFillStep());
    return out;
}

void CanvasDriver::Update(Step& step) {
    const PointerState& pointer = step.pointer;
    const DrawingScene& scene = step.scene;
    gun.Anchor(pointer.pressedThisFrame, pointer.position);
    gun.Follow(pointer.touchCount, pointer.position);

    // Touches that begin outside the band never reach the canvas; a drag may leave it.
    const float height = scene.screenSize.y;
    bool inBand = gun.mousePos.y > bandBottom * height && gun.mousePos.y < bandTop * height;
    if (!inBand && !mouse_held_down) {
        step.out.vibration = FrameResult::Vibration::Pause;
        return;
    }
    mouse_held_down = pointer.held;

    // The gun point hovers above the gun point on the screen; the hold bar sits below the gun.
    const float s = scene.canvas.scaleX;
    Vec3 w = scene.screenToWorld(gun.mouseOffsetPos);
    Vec2 g{w.x + offsetX, w.y + offsetY};
    auto holdPlace = [&] { return Vec3(g.x, g.y - (s - 1 + holdFrameDrop), -5); };
    Vec2 onScreen = scene.worldToScreen(holdPlace());
    if (onScreen.x < 0 || onScreen.x > scene.screenSize.x || onScreen.y > 0.92f * height ||
        onScreen.y < height - 0.92f * height) {
        gun.Forget();
        return;
    }
    // The fill lesson pins the gun at the skin patch's centre, where its ring shows and its
    // heart is: the screen's centre lies below the patch's, near the heart's tip, and a fill
    // begun there ran out onto the bare skin.
    if (Pinned()) g = {scene.canvas.position.x, scene.canvas.position.y};
    step.out.gunPlaced = true;
    step.out.gunPosition = Vec3(g.x, g.y - (s - 1), -5);
    step.out.holdFramePosition = holdPlace();
    step.d = {g.x / s, g.y / s};

    // Line style: the gun pauses, and the next dab starts a new segment.
    if (currentWaitTime > 0) {
        currentWaitTime -= step.deltaTime;
        canvas.previous_drag_position = {};
        return;
    }
    if (mouse_held_down && !no_drawing_on_current_drag && !DrawingStep(step)) return;
    if (!pointer.held) ReleaseStep(step);
    mouse_was_previously_held_down = mouse_held_down;
}

bool CanvasDriver::DrawingStep(Step& step) {
    FrameResult& out = step.out;
    out.hideFillHand = true;
    gun.Engage();
    out.holdBarShown = true;
    if (!hold.Pass(step.deltaTime, out.holdBarValue)) return false;
    out.holdBarShown = false;

    drew = true;
    if (currentDrawTime > 0) {
        currentDrawTime -= step.deltaTime;
    } else {
        currentWaitTime = waitTime;
        currentDrawTime = drawTime;
    }
    fill.TakeReference(gun.mousePos);

    if (!step.scene.skinAt || !step.scene.skinAt(step.d)) {
        // A touch whose first working frame is off the skin never paints.
        canVibrate = false;
        canvas.previous_drag_position = {};
        if (!mouse_was_previously_held_down) no_drawing_on_current_drag = true;
    } else {
        fill.Decide(Pen_Width, gun.mousePos, Pinned());
        isDrawing = true;
        if (fill.forceFilling) {
            FillStep(step);
        } else {
            fill.currentFillingHold = 0;
            if (canvas.HasFloodFill()) StopFill(out);
            canVibrate = true;
            out.changes.Add(canvas.PenBrush(Pixel(step.d, step.scene), Pen_Colour, Pen_Width));
        }
        startedDrawing = true;
    }
    if (canVibrate && !vibrationRecorded) {
        vibrationRecorded = true;
        out.vibration = FrameResult::Vibration::Start;
    }
    return true;
}

void CanvasDriver::FillStep(Step& step) {
    FrameResult& out = step.out;
    canVibrate = true;
    // The gun stops painting as fill mode begins and fills once the hold time is over.
    if (!fill.Hold(step.deltaTime)) return;
    if (!fill.filled) {
        out.sendFillEvent = true;
        Vec2 f = Pixel(step.d, step.scene);
        if (canvas.HasFloodFill()) StopFill(out);
        // Wipe the gun's own fresh paint around the fill point, then let committed paint show
        // through the stroke layer again, so the fill stops at it.
        out.changes.Add(canvas.MarkDab(f, Pen_Width + 1, Color::From32(canvas.CurCorner())));
        out.changes.Add(canvas.CopyLayer1());
        out.changes.Add(canvas.FloodFillArea(static_cast<int>(f.x), static_cast<int>(f.y),
                                             Pen_Colour, Pen_Width));
        fillStartedThisFrame = true;
    }
    fill.filled = true;
}

void CanvasDriver::StopFill(FrameResult& out) {
    canvas.StopFloodFill();
    out.changes.Add(canvas.ApplyLayer2());
}

void CanvasDriver::ReleaseStep(Step& step) {
    FrameResult& out = step.out;
    if (Pinned()) {
        if (fill.fillingCounter < 1.0f) {
            out.changes.Add(canvas.ClearLayer1());
            out.fillTutorial = FrameResult::Tutorial::Retry;
        } else {
            releaseOB = true;
            out.fillTutorial = FrameResult::Tutorial::Passed;
        }
    }
    fill.currentFillingHold = 0;
    // A fill's pixels replace the committed layer as they stand; a stroke is merged.
    out.changes.Add(canvas.HasFloodFill() ? canvas.CommitFill() : canvas.ApplyLayer2());
    if (drew) out.changes.Add(canvas.MarkDab(Pixel(step.d, step.scene), Pen_Width + 1, Pen_Colour));

    drew = isDrawing = canVibrate = no_drawing_on_current_drag = false;
    fill.Release();
    canvas.firstClick = true;
    canvas.previous_drag_position = {};
    hold.Release();
    out.holdBarShown = false;
    vibrationRecorded = false;
    out.vibration = FrameResult::Vibration::Stop;
}

}  // namespace Penwork
