#pragma once
// The stand-in for the ad vendor's cross-promotion view: a small tilted square the front end
// draws over the game. Its place is given in percent of the screen, as the vendor's view
// takes it; ScreenArea turns that into pixels (origin bottom-left, y from the bottom).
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

    // The unrotated square in screen pixels; the percentages count from the top-left corner,
    // as the vendor's do.
    Rect ScreenArea(Vec2 screenSize) const;

private:
    bool initialized = false;
    View view;
};

}  // namespace engine
