/*
 * Makes a canvas with a backdrop, an emblem and a title, then leaves the rest to two tweens: one
 * raises the canvas group's alpha, the other grows the emblem. Nothing is returned or stored, so
 * the scene's objects carry the whole screen.
 */
#include "game/scenes/BootScreen.h"

#include "engine/anim/Tween.h"
#include "engine/core/Engine.h"
#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::ui::RectTransform;

// The studio's outline plum, which the ribbon's lettering shares.
const engine::Color Plum{0.169f, 0.118f, 0.184f, 1};

// Sets position and size only; the centring rests on the default anchors of RectTransform.
RectTransform& Centred(engine::GameObject& object, engine::Vec2 position, engine::Vec2 size) {
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

engine::ui::Image& Picture(engine::GameObject& object, engine::Resources* resources,
                           const char* path) {
    auto& image = object.AddComponent<engine::ui::Image>();
    // Without a Resources service the image has no sprite, but the layout stays the same.
    if (resources) image.sprite = resources->LoadSprite(path);
    image.raycastTarget = false;
    return image;
}

}  // namespace

void BuildBootScreen(engine::Scene& scene) {
    engine::Resources* resources = scene.engine().Find<engine::Resources>();
    engine::GameObject& canvas = scene.CreateObject("BootCanvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<engine::ui::Canvas>();
    auto& fade = canvas.AddComponent<engine::ui::CanvasGroup>();
    // Clear before the tween starts, so the screen does not flash at full strength first.
    fade.alpha = 0;

    engine::GameObject& backdrop = scene.CreateObject("Backdrop", &canvas);
    backdrop.AddComponent<RectTransform>().StretchToParent();
    Picture(backdrop, resources, "Boot/backdrop");

    // A little above the middle, where the eye falls first on a tall screen.
    engine::GameObject& emblem = scene.CreateObject("Emblem", &canvas);
    Centred(emblem, {0, 120}, {1000, 1000});
    Picture(emblem, resources, "Boot/emblem").preserveAspect = true;

    // The ribbon's face runs across the emblem 120 units below its centre.
    engine::GameObject& title = scene.CreateObject("Title", &emblem);
    // A child of the emblem, so the lettering grows with the ribbon it lies on.
    Centred(title, {0, -120}, {820, 130});
    auto& name = title.AddComponent<engine::ui::Label>();
    name.text = "VELLUM ROW.";
    name.font = "DejaVu Serif:bold";
    name.fontSize = 96;
    name.alignment = engine::ui::TextAlignment::MiddleCenter;
    name.wrap = false;
    name.richText = false;
    name.color = Plum;
    name.raycastTarget = false;

    // The callback keeps a reference to the group, which lives on the canvas object and so
    // outlasts this function.
    engine::Tween::Value(
        canvas, 0, 1, BootFadeSeconds, [&fade](float a) { fade.alpha = a; }, engine::Ease::OutQuad);
    emblem.transform.localScale = {0.94f, 0.94f, 1};
    // Runs 1.4 seconds, 0.4 longer than the fade, while the emblem grows from 940 to 1000 units.
    engine::Tween::Scale(emblem, {1, 1, 1}, BootFadeSeconds * 1.4f, engine::Ease::OutQuad);
}
