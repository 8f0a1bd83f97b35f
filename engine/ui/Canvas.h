#pragma once
// The root of a UI tree. Its rectangle is the space the layout numbers are written in: the
// reference resolution (1125 × 2436) scaled to the screen by scaleFactor.
//
// scaleFactor blends the width ratio and the height ratio in log space: 0 matches the width
// (screen width / 1125), 1 matches the height, 0.5 sits between. A screen-space canvas covers
// the whole screen, so its size in canvas units is the screen size / scaleFactor; on a screen
// of another shape than the reference, stretched children grow or shrink along the unmatched
// side. Letterboxing, if wanted, is the front end's: it reports the letterboxed area as the
// screen size.
//
// A world-space canvas is a rectangle in the world: its size is its RectTransform's sizeDelta
// (the reference resolution without one), placed by its Transform, and seen through
// worldToScreen, which whoever owns the camera sets.
//
// A Canvas under another Canvas is laid out like any rectangle of its parent tree.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/ui/Affine2D.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

enum class RenderMode { ScreenSpace, WorldSpace };

class Canvas : public Component {
public:
    // Higher orders draw later, on top; equal orders keep the scene's order of roots.
    int sortingOrder = 0;
    Vec2 referenceResolution{1125, 2436};
    float matchWidthOrHeight = 0;
    // World units -> screen pixels, for world-space canvases only.
    Affine2D worldToScreen;

    RenderMode renderMode() const { return mode; }
    // Going to world space keeps the canvas's current size in its RectTransform's sizeDelta.
    void SetRenderMode(RenderMode value);

    Vec2 screenSize() const;
    float scaleFactor() const;
    // The canvas's size in canvas units.
    Vec2 size() const;
    // Canvas units (origin bottom-left of the canvas) -> screen pixels.
    Affine2D CanvasToScreen() const;
    // Screen pixels -> canvas units; nothing when the canvas has no area on screen.
    std::optional<Vec2> ScreenToCanvas(Vec2 screen) const;
    UiPlacement RootPlacement() const;

    // The topmost Canvas among the object and its ancestors; nullptr when there is none.
    static Canvas* RootOf(const GameObject& object);

private:
    Vec2 pivot() const;
    RenderMode mode = RenderMode::ScreenSpace;
};

}  // namespace engine::ui
