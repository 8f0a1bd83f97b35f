#pragma once
// Scenes for the front end's tests. Every test runs without a display: SDL is pointed at its
// dummy video driver before anything starts it.
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Platform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace fetest {

inline const bool headlessVideo = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return true;
}();

inline std::shared_ptr<engine::Texture> Solid(int w, int h, engine::Color32 c) {
    auto t = std::make_shared<engine::Texture>(w, h);
    for (int i = 0; i < w * h; ++i) t->MutableData32()[i] = c;
    t->Apply();
    return t;
}

inline engine::GameObject& AddRect(engine::Scene& s, const std::string& name,
                                   engine::GameObject* parent, float x, float y, float w, float h) {
    engine::GameObject& o = s.CreateObject(name, parent);
    auto& rt = o.AddComponent<engine::ui::RectTransform>();
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.pivot = {0, 0};
    rt.anchoredPosition = {x, y};
    rt.sizeDelta = {w, h};
    return o;
}

// A scene with a camera at the origin (orthographic size 5, black background), a screen-space
// canvas and an event system; build adds the rest.
struct TestScene {
    engine::Engine engine;
    engine::GameObject* canvas = nullptr;

    explicit TestScene(std::function<void(engine::Scene&, engine::GameObject& canvas)> build,
                       engine::Vec2 screen = {225, 487}) {
        engine.platform().screenSize = screen;
        engine.scenes().AddToBuild("Test", [this, build](engine::Scene& s) {
            auto& cam = s.CreateObject("Main Camera");
            cam.tag = "MainCamera";
            cam.transform.localPosition = {0, 0, -10};
            cam.AddComponent<engine::Camera>().backgroundColor = engine::Color::Black();
            canvas = &s.CreateObject("Canvas");
            canvas->AddComponent<engine::ui::RectTransform>();
            canvas->AddComponent<engine::ui::Canvas>();
            build(s, *canvas);
            s.CreateObject("EventSystem").AddComponent<engine::ui::EventSystem>();
        });
        engine.scenes().LoadScene("Test");
        engine.Step(1.0 / 60.0);
    }
    engine::Scene& scene() { return *engine.scenes().current(); }
};

}  // namespace fetest
