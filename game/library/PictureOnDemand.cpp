#include "game/library/PictureOnDemand.h"

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

PictureOnDemand& PictureOnDemand::Add(engine::ui::Image& image, const std::string& path,
                                      int frames) {
    auto& picture = image.gameObject().AddComponent<PictureOnDemand>();
    picture.image = &image;
    picture.path = path;
    picture.delay = frames;
    // A picture taken a few frames in goes to the worker once the scene is built (its first
    // Update), ahead of the rest, so that what the build itself takes is not held up behind it.
    if (frames == 0)
        if (auto* resources = image.GetEngine().Find<engine::Resources>())
            resources->Prefetch(path);
    return picture;
}

PictureOnDemand& PictureOnDemand::WhenShown(engine::ui::Image& image, const std::string& path) {
    return Add(image, path, 0);
}

PictureOnDemand& PictureOnDemand::AfterFrames(engine::ui::Image& image, const std::string& path,
                                              int frames) {
    // Until the picture comes the image would draw a plain rectangle of its colour.
    image.SetEnabled(false);
    return Add(image, path, frames > 0 ? frames : 1);
}

void PictureOnDemand::OnEnable() {
    if (delay == 0) Take();
}

void PictureOnDemand::Update() {
    if (done) {
        SetEnabled(false);
        return;
    }
    if (delay == 0) return;
    if (++framesSeen == 1)
        if (auto* resources = GetEngine().Find<engine::Resources>()) resources->PrefetchSoon(path);
    if (framesSeen > delay) Take();
}

void PictureOnDemand::Take() {
    if (done) return;
    done = true;
    if (image && !path.empty()) {
        if (auto* resources = GetEngine().Find<engine::Resources>())
            image->sprite = resources->LoadSprite(path);
        // Without its picture an image would draw a plain rectangle; one held back stays so.
        if (delay > 0 && image->sprite) image->SetEnabled(true);
    }
    SetEnabled(false);
}
