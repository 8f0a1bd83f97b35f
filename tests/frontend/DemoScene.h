/*
 * Builds one scene in code, with pictures that need no asset files. PanelSprite and CheckerSprite
 * paint their textures pixel by pixel, AddLabel adds a text rectangle, and BuildDemo puts them
 * together on a canvas laid out in 1125 × 2436 units from the bottom left. BuildDemo is meant to
 * run inside a TestScene's build function, once the camera and canvas exist. The scene renderer
 * tests find objects by the names given here, such as Checker, Sparkles, Canvas/Title and
 * Canvas/Toggle, so a rename has to be made there too.
 */
#pragma once
// A scene with one of everything the renderer draws: a sprite and an effect through the
// camera; labels with colour tags; sliced, filled and plain images; a pressed-looking and a
// disabled button; a slider, a toggle, a faded group and a clipped scroll view.
#include <memory>
#include <string>

#include "FrontendTestSupport.h"
#include "engine/gfx/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace fetest {

// A 32 × 32 panel: a 6-pixel light border round a darker middle, for nine-slicing.
inline std::shared_ptr<engine::Sprite> PanelSprite() {
    auto t = std::make_shared<engine::Texture>(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // The middle is x and y 6 to 25, which is 20 × 20 texels. The sliced images in
            // BuildDemo give the same 6 as their border, so the two have to change together.
            bool edge = x < 6 || y < 6 || x >= 26 || y >= 26;
            t->SetPixel32(
                x, y,
                edge ? engine::Color32{250, 250, 250, 255} : engine::Color32{170, 170, 190, 255});
        }
    t->Apply();
    return std::make_shared<engine::Sprite>(engine::Sprite::FromTexture(t));
}

// Cells are 8 pixels wide and take their colour from the parity of column plus row: pixel (24, 0)
// gives 3 + 0, odd, so yellow, and (24, 8) gives 3 + 1, even, so purple. At 32 pixels per unit the
// 64-pixel texture is 2 world units across.
inline std::shared_ptr<engine::Sprite> CheckerSprite() {
    auto t = std::make_shared<engine::Texture>(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            t->SetPixel32(x, y,
                          ((x / 8 + y / 8) % 2) ? engine::Color32{240, 200, 60, 255}
                                                : engine::Color32{120, 40, 160, 255});
    // A red corner at the texture's bottom-left shows which way up it is drawn.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) t->SetPixel32(x, y, {255, 0, 0, 255});
    t->Apply();
    t->SetFilterMode(engine::FilterMode::Point);
    return std::make_shared<engine::Sprite>(engine::Sprite::FromTexture(t, {0.5f, 0.5f}, 32));
}

// x and y count from the parent's bottom-left corner, because AddRect puts the anchors and pivot
// there. The label is returned so that a caller can change its colour or replace the centred
// alignment.
inline engine::ui::Label& AddLabel(engine::Scene& s, engine::GameObject* parent,
                                   const std::string& name, float x, float y, float w, float h,
                                   const std::string& text, float size) {
    auto& o = AddRect(s, name, parent, x, y, w, h);
    auto& l = o.AddComponent<engine::ui::Label>();
    l.text = text;
    l.fontSize = size;
    l.alignment = engine::ui::TextAlignment::MiddleCenter;
    return l;
}

inline void BuildDemo(engine::Scene& s, engine::GameObject& canvas) {
    using namespace engine;
    using namespace engine::ui;
    // Needs an object of this name with a Camera on it. TestScene makes one before it calls build,
    // and its black background is replaced here.
    s.Find("Main Camera")->GetComponent<Camera>()->backgroundColor = {0.12f, 0.22f, 0.26f, 1};

    auto& sprite = s.CreateObject("Checker");
    sprite.transform.localPosition = {0, 2.2f, 0};
    sprite.transform.localRotation = 15;
    sprite.AddComponent<SpriteRenderer>().sprite = CheckerSprite();

    // Particles move as the engine steps, so a test that needs two identical frames has to turn
    // this object off first.
    auto& fx = s.CreateObject("Sparkles").AddComponent<ParticleSystem>();
    fx.transform().localPosition = {0, 0.6f, 0};
    fx.emissionRate = 60;
    fx.startSizeMin = 0.1f;
    fx.startSizeMax = 0.25f;
    fx.startSpeedMin = 0.5f;
    fx.startSpeedMax = 1.5f;
    fx.coneAngle = 60;
    fx.startColorA = {1, 0.3f, 0.6f, 1};
    fx.startColorB = {1, 0.9f, 0.2f, 1};

    AddLabel(s, &canvas, "Title", 60, 2150, 1005, 200, "Vellum <color=#FF4080>Row</color>", 130);
    auto panel = PanelSprite();

    auto& start = AddRect(s, "Start", &canvas, 262, 900, 600, 170);
    auto& startImage = start.AddComponent<Image>();
    startImage.sprite = panel;
    startImage.type = ImageType::Sliced;
    startImage.border = {6, 6, 6, 6};
    startImage.color = {0.3f, 0.8f, 0.4f, 1};
    start.AddComponent<Button>();
    AddLabel(s, &start, "Text", 0, 0, 600, 170, "START", 80).color = Color::Black();

    auto& off = AddRect(s, "Disabled", &canvas, 262, 700, 600, 150);
    auto& offImage = off.AddComponent<Image>();
    offImage.sprite = panel;
    offImage.type = ImageType::Sliced;
    offImage.border = {6, 6, 6, 6};
    off.AddComponent<Button>().interactable = false;
    AddLabel(s, &off, "Text", 0, 0, 600, 150, "LOCKED", 70).color = Color::Black();

    auto& slider = AddRect(s, "Slider", &canvas, 160, 560, 800, 50);
    slider.AddComponent<Image>().color = {0.2f, 0.2f, 0.2f, 1};
    auto& fill = AddRect(s, "Fill", &slider, 0, 0, 0, 0);
    fill.AddComponent<Image>().color = {1, 0.5f, 0.1f, 1};
    auto& sl = slider.AddComponent<Slider>();
    sl.fillRect = fill.GetComponent<RectTransform>();
    sl.SetValue(0.6f);

    auto& toggle = AddRect(s, "Toggle", &canvas, 160, 400, 110, 110);
    toggle.AddComponent<Image>();
    // A 70-unit mark set in by 20 leaves the same margin on all four sides of the 110-unit box.
    auto& check = AddRect(s, "Check", &toggle, 20, 20, 70, 70);
    check.AddComponent<Image>().color = {0.1f, 0.6f, 0.1f, 1};
    auto& tg = toggle.AddComponent<Toggle>();
    tg.graphic = check.GetComponent<Image>();
    tg.SetIsOn(true);
    AddLabel(s, &canvas, "ToggleText", 300, 400, 500, 110, "Sound <color=#80FF80>on</color>", 60)
        .alignment = TextAlignment::MiddleLeft;

    auto& star = AddRect(s, "Star", &canvas, 800, 320, 200, 200);
    auto& starImage = star.AddComponent<Image>();
    starImage.type = ImageType::Filled;
    starImage.fillMethod = FillMethod::Radial360;
    // 0.7 of a full turn is 252 degrees, which leaves a gap of 108.
    starImage.SetFillAmount(0.7f);
    starImage.color = {1, 0.85f, 0.1f, 1};

    auto& faded = AddRect(s, "Faded", &canvas, 60, 1150, 1005, 120);
    faded.AddComponent<CanvasGroup>().alpha = 0.4f;
    faded.AddComponent<Image>().color = {1, 1, 1, 1};
    AddLabel(s, &faded, "Text", 0, 0, 1005, 120, "a faded group, wrapped if it is long", 50).color =
        Color::Black();

    auto& view = AddRect(s, "Scroll", &canvas, 160, 40, 800, 260);
    view.AddComponent<Image>().color = {0, 0, 0, 0.5f};
    view.AddComponent<RectMask>();
    // The content is 600 high and starts 300 below the view, so it spans -300 to 300 against the
    // view's 0 to 260. As placed here, Item 1 lies at 200 to 300 and loses its top 40 units to the
    // mask, Items 2 and 3 fit whole, and the other three are below the view.
    auto& content = AddRect(s, "Content", &view, 0, -300, 800, 600);
    // Rows are placed from the top down: i = 0 goes to y 500 and i = 5 to y 0.
    for (int i = 0; i < 6; ++i)
        AddLabel(s, &content, "Item" + std::to_string(i), 0, 600 - 100.0f * (i + 1), 800, 100,
                 "Item " + std::to_string(i + 1), 60);
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.content = content.GetComponent<RectTransform>();
    scroll.horizontal = false;
    scroll.vertical = true;
}

}  // namespace fetest
