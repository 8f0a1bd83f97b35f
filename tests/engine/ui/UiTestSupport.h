#pragma once
// A scene with one screen-space canvas and an event system, and helpers to lay out
// rectangles and to drive the primary pointer frame by frame.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Platform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

struct Box {
    engine::Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    engine::Vec2 position, size{100, 100}, pivot{0.5f, 0.5f};
};

inline engine::GameObject& AddRect(engine::Scene& s, const std::string& name,
                                   engine::GameObject* parent, const Box& box) {
    engine::GameObject& o = s.CreateObject(name, parent);
    auto& rt = o.AddComponent<engine::ui::RectTransform>();
    rt.anchorMin = box.anchorMin;
    rt.anchorMax = box.anchorMax;
    rt.anchoredPosition = box.position;
    rt.sizeDelta = box.size;
    rt.pivot = box.pivot;
    return o;
}

// A button with an image to hit that writes its name into `clicks` on every click.
inline engine::ui::Button& AddButton(engine::Scene& s, const std::string& name,
                                     engine::GameObject* parent, const Box& box,
                                     std::vector<std::string>& clicks) {
    engine::GameObject& o = AddRect(s, name, parent, box);
    o.AddComponent<engine::ui::Image>();
    auto& b = o.AddComponent<engine::ui::Button>();
    b.onClick.Connect(b, [&clicks, name] { clicks.push_back(name); });
    return b;
}

// A rectangle given by its lower-left corner and size in canvas units (canvas anchored).
inline Box At(float x, float y, float w, float h) {
    return {{0, 0}, {0, 0}, {x, y}, {w, h}, {0, 0}};
}

struct UiScene {
    engine::Engine engine;
    engine::GameObject* canvas = nullptr;
    engine::ui::EventSystem* events = nullptr;

    // build adds objects under the canvas; the scene starts after one frame.
    explicit UiScene(std::function<void(engine::Scene&, engine::GameObject& canvas)> build,
                     engine::Vec2 screen = {1125, 2436}) {
        engine.platform().screenSize = screen;
        engine.scenes().AddToBuild("Ui", [this, build](engine::Scene& s) {
            canvas = &s.CreateObject("Canvas");
            canvas->AddComponent<engine::ui::RectTransform>();
            canvas->AddComponent<engine::ui::Canvas>();
            build(s, *canvas);
            events = &s.CreateObject("EventSystem").AddComponent<engine::ui::EventSystem>();
        });
        engine.scenes().LoadScene("Ui");
        Frame();
    }
    engine::Scene& scene() { return *engine.scenes().current(); }
    void Frame() { engine.Step(1.0 / 60.0); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Down(float x, float y) {
        engine.input().QueuePointerDown({x, y});
        Frame();
    }
    void Move(float x, float y) {
        engine.input().QueuePointerMove({x, y});
        Frame();
    }
    void Up() {
        engine.input().QueuePointerUp();
        Frame();
    }
    void Tap(float x, float y) {
        Down(x, y);
        Up();
    }
    // Moves in equal steps of one frame each.
    void DragTo(float x, float y, int frames) {
        engine::Vec2 from = engine.input().mousePosition();
        for (int i = 1; i <= frames; ++i) {
            float t = static_cast<float>(i) / frames;
            Move(from.x + (x - from.x) * t, from.y + (y - from.y) * t);
        }
    }
};

}  // namespace uitest
