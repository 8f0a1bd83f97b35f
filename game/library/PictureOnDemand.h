#pragma once
// An image whose picture is decoded on the asset loader's worker instead of in the frame that
// builds the screen. The builder names the picture; it goes to the worker at once and reaches
// the image when the image needs it:
//
//   WhenShown      as the image's object becomes active and enabled: for a panel built hidden,
//                  the moment it is first shown, by when the worker is long through with it
//                  (an image already showing when the scene is built takes it at the build);
//   AfterFrames n  for an image on screen from the scene's first frame: it takes its picture
//                  in frame n + 1, the worker having had n frames to decode it, and until then
//                  draws nothing (the image is disabled), so the first frame costs no decode.
//
// The frame a picture arrives in is set by the scene, never by the worker's speed: taking a
// picture the worker has not finished waits for it. A picture that cannot be loaded logs its
// line when it is taken, as Resources::LoadSprite does, and leaves the image without a sprite
// (one held back stays disabled).
#include <string>

#include "engine/core/Component.h"

namespace engine::ui {
class Image;
}  // namespace engine::ui

class PictureOnDemand : public engine::Component {
public:
    // Each adds the component beside the image and hands the picture to the worker.
    static PictureOnDemand& WhenShown(engine::ui::Image& image, const std::string& path);
    static PictureOnDemand& AfterFrames(engine::ui::Image& image, const std::string& path,
                                        int frames);

    engine::ui::Image* image = nullptr;
    std::string path;
    // Frames to wait before taking the picture; 0: as soon as the image is shown.
    int delay = 0;
    bool taken() const { return done; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    static PictureOnDemand& Add(engine::ui::Image& image, const std::string& path, int frames);
    void Take();

    int framesSeen = 0;
    bool done = false;
};
