#pragma once
// The stand-in for the ad vendor's cross-promotion view: a small tilted square the front end
// draws over the game. Its place and size are given in percent, as the vendor's view takes
// them; ScreenArea turns them into the engine's pixels (origin bottom-left, y from the bottom).
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace engine {

class Engine;

class CrossPromo {
public:
    struct View {
        bool visible = false;
        float xPercent = 0;
        float yPercent = 0;
        float widthPercent = 0;
        float heightPercent = 0;
        float rotationDegrees = 0;
    };

    // Creates the stand-in as an engine service.
    static CrossPromo& Install(Engine& engine);

    // The view exists only once initialised.
    void Init() { initialized = true; }
    bool IsInitialized() const { return initialized; }

    void Show(float xPercent, float yPercent, float widthPercent, float heightPercent,
              float rotationDegrees);
    void Hide() { view.visible = false; }
    const View& State() const { return view; }

    // The unrotated square in screen pixels. The percentages place its top-left corner from the
    // screen's top-left corner and all count in the screen's width, so the square stays a square
    // on a tall screen instead of stretching down over the buttons below it.
    Rect ScreenArea(Vec2 screenSize) const;

private:
    bool initialized = false;
    View view;
};

}  // namespace engine
