/*
 * Compares the rectangles of a scene's interface in screen pixels and writes a line of text for
 * each layout rule that is broken. CheckLayout first goes through the elements in drawing order to
 * find the topmost backdrop and which objects show anything. From that it gathers the texts in
 * front and the controls within reach, and then tests them against the promotion card, the pop-up,
 * the safe area and each other. The steps depend on this order: the backdrop decides which texts
 * are kept, and the record of what shows decides which controls count.
 */
#include "layout/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Platform.h"
#include "engine/core/Scene.h"
#include "engine/sdk/CrossPromo.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ElementOrder.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "frontend/TextPainter.h"

namespace layout {

namespace {

using engine::GameObject;
using engine::Rect;

// A pixel of slack for rounding: layout numbers land between pixels.
constexpr float Slack = 1.0f;
// The share of the screen a backdrop covers.
constexpr float BackdropShare = 0.95f;

std::string PathOf(const GameObject* object) {
    std::string path;
    for (; object; object = object->parent())
        path = object->name + (path.empty() ? "" : "/") + path;
    return path;
}

// An object counts as within itself, which the pair tests below rely on when a label and a control
// share one object.
bool Within(const GameObject* object, const GameObject* ancestor) {
    for (; object; object = object->parent())
        if (object == ancestor) return true;
    return false;
}

// Rectangles that only touch have no intersection: one ending at x = 10 and one starting there
// give the empty result.
Rect Intersection(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

// Both directions must exceed the slack, so a shared strip of 50 x 1 px is no overlap and one of
// 50 x 2 px is.
bool Overlap(const Rect& a, const Rect& b) {
    Rect i = Intersection(a, b);
    return i.width > Slack && i.height > Slack;
}

std::string Size(const Rect& r) {
    std::ostringstream out;
    out << std::lround(r.width) << " x " << std::lround(r.height) << " px";
    return out.str();
}

// The object under its root canvas that holds it: the screen it belongs to.
const GameObject* ScreenOf(const GameObject& object) {
    // Under a canvas, Canvas/Settings/Bg yields Settings. Without a canvas the root is null and
    // the climb ends at the topmost ancestor.
    engine::ui::Canvas* canvas = engine::ui::Canvas::RootOf(object);
    const GameObject* root = canvas ? &canvas->gameObject() : nullptr;
    const GameObject* screen = &object;
    while (screen->parent() && screen->parent() != root) screen = screen->parent();
    return screen;
}

// The square root of the factor by which the transform changes areas. Rotation does not affect it,
// and doubling both axes gives 2.
float Scale(const engine::ui::UiElement& e) {
    const auto& m = e.placement.toScreen;
    return std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
}

// Where the label's text is drawn, in screen pixels, placed as the renderer places it.
struct Text {
    // Points into the element list of CheckLayout, so it is valid only while that list lives and
    // is not resized.
    const engine::ui::UiElement* element;
    const engine::ui::Label* label;
    frontend::TextSize size;  // pixels
    Rect box;                 // screen pixels
};

// The font library measures in screen pixels, while the rectangle is in the element's own units.
// The size is divided by the scale to place the text in the rectangle, and the transform then
// takes the box back to the screen.
Text Measure(const engine::ui::UiElement& e, const engine::ui::Label& label,
             frontend::FontLibrary& fonts) {
    float scale = Scale(e);
    const Rect& rect = e.placement.rect;
    frontend::TextSize size = frontend::MeasureText(
        frontend::TextRequest::FromLabel(label, scale, rect.width, e.color), fonts);
    float w = size.width / scale, h = size.height / scale;
    // Alignment values run through a grid of three by three, row by row: 5 gives column 2 and row
    // 1, the right edge at middle height. Row 0 lies against yMax.
    int column = static_cast<int>(label.alignment) % 3, row = static_cast<int>(label.alignment) / 3;
    // Columns 0, 1 and 2 take none, half or all of the spare width. A centred text of 120 in a
    // width of 100 starts at -10 and so spills evenly on both sides.
    float x = rect.x + (rect.width - w) * static_cast<float>(column) / 2;
    float y = row == 0 ? rect.yMax() - h : (row == 1 ? rect.y + (rect.height - h) / 2 : rect.y);
    return {&e, &label, size, e.placement.toScreen.Bounds({x, y, w, h})};
}

struct Control {
    GameObject* object;
    Rect rect;
    size_t order;  // the last element of it in drawing order
};

}  // namespace

std::vector<std::string> CheckLayout(engine::Scene& scene, frontend::FontLibrary& fonts,
                                     bool withCrossPromo) {
    std::vector<std::string> faults;
    const engine::Platform& platform = scene.engine().platform();
    const Rect screen{0, 0, platform.screenSize.x, platform.screenSize.y};
    // Must stay unchanged from here on: the backdrop and lastShown hold indices into it, and the
    // texts hold pointers.
    std::vector<engine::ui::UiElement> elements = engine::ui::ElementOrder::Collect(scene);

    // The topmost backdrop, and what of each object shows.
    std::optional<size_t> backdrop;
    // Maps an object to the last visible element in it or below it. An object with nothing visible
    // has no entry.
    std::map<const GameObject*, size_t> lastShown;
    for (size_t i = 0; i < elements.size(); ++i) {
        const engine::ui::UiElement& e = elements[i];
        const GameObject& object = e.graphic->gameObject();
        Rect covered = Intersection(e.placement.ScreenRect(), screen);
        // On a screen of 1000 x 2000 px a backdrop covers at least 1,900,000 px. A control of that
        // size is not one. Later elements overwrite earlier ones, which leaves the topmost;
        // opacity plays no part, so a clear backdrop counts too.
        if (e.graphic->raycastTarget && e.blocksRaycasts &&
            covered.width * covered.height >= BackdropShare * screen.width * screen.height &&
            !object.GetComponent<engine::ui::Selectable>())
            backdrop = i;
        // The ancestors are marked as well, so a button whose only visible part is a child still
        // counts as shown.
        if (e.color.a > 0.02f)
            for (const GameObject* o = &object; o; o = o->parent()) lastShown[o] = i;
    }
    const GameObject* front =
        backdrop ? ScreenOf(elements[*backdrop].graphic->gameObject()) : nullptr;

    // Texts: each fits its rectangle; those in front are kept for the overlap rule.
    std::vector<Text> texts;
    for (const engine::ui::UiElement& e : elements) {
        auto* label = dynamic_cast<const engine::ui::Label*>(e.graphic);
        if (!label || !(e.color.a > 0.02f) || label->plainText().empty()) continue;
        Text text = Measure(e, *label, fonts);
        float scale = Scale(e);
        // Brings the rectangle to pixels like the measured text: 200 units at scale 1.5 leave room
        // for 300 px, plus the slack.
        float w = e.placement.rect.width * scale, h = e.placement.rect.height * scale;
        if (text.size.width > w + Slack || text.size.height > h + Slack) {
            std::ostringstream out;
            out << "text \"" << label->plainText() << "\" of " << PathOf(&label->gameObject())
                << " needs " << text.size.width << " x " << text.size.height
                << " px in a rectangle of " << std::lround(w) << " x " << std::lround(h)
                << " px";
            faults.push_back(out.str());
        }
        // The distance from the start of the list is the element's index, which works because the
        // loop takes references. Texts below the backdrop are checked for fit only.
        if (!backdrop || &e - elements.data() > static_cast<std::ptrdiff_t>(*backdrop))
            texts.push_back(text);
    }

    // The controls a finger can reach and see.
    std::vector<Control> controls;
    // Without an event system no control counts as reachable, and the rules about controls report
    // nothing.
    auto* events = scene.FindFirst<engine::ui::EventSystem>();
    for (engine::ui::Selectable* selectable : scene.FindAll<engine::ui::Selectable>()) {
        GameObject& object = selectable->gameObject();
        if (!object.activeInHierarchy() || !events || !events->Aim(object).blocked.empty())
            continue;
        auto shown = lastShown.find(&object);
        if (shown == lastShown.end()) continue;
        controls.push_back({&object, engine::ui::RectTransform::PlacementOf(object).ScreenRect(),
                            shown->second});
    }

    // The cross-promotion card, which the front end draws over everything and which takes the
    // taps that land on it.
    const engine::CrossPromo* promo = scene.engine().Find<engine::CrossPromo>();
    if (withCrossPromo && promo && promo->State().visible) {
        const Rect card = promo->ScreenArea(platform.screenSize);
        for (const Control& c : controls)
            if (Overlap(card, c.rect))
                faults.push_back("the cross-promotion card covers " + PathOf(c.object) + " by " +
                                 Size(Intersection(card, c.rect)));
        for (const Text& t : texts)
            if (Overlap(card, t.box))
                faults.push_back("the cross-promotion card covers the text \"" +
                                 t.label->plainText() + "\" of " +
                                 PathOf(&t.label->gameObject()));
    }

    const Rect safe = platform.SafeArea();
    for (size_t i = 0; i < controls.size(); ++i) {
        const Control& c = controls[i];
        const std::string name = PathOf(c.object);
        // The whole screen that holds the backdrop is allowed. With the backdrop at
        // Canvas/Settings/Bg, a button elsewhere under Settings passes and one under
        // Canvas/HomeOverlay is reported.
        if (front && !Within(c.object, front))
            faults.push_back(name + " takes taps over the pop-up " + PathOf(front));
        if (c.rect.x < safe.x - Slack || c.rect.y < safe.y - Slack ||
            c.rect.xMax() > safe.xMax() + Slack || c.rect.yMax() > safe.yMax() + Slack)
            faults.push_back(name + " lies outside the safe area");
        // Starting after i takes each pair once and never sets a control against itself.
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const Control& d = controls[j];
            // A control nested in another is meant to share its area.
            if (Within(c.object, d.object) || Within(d.object, c.object)) continue;
            if (Overlap(c.rect, d.rect))
                faults.push_back(name + " and " + PathOf(d.object) + " overlap by " +
                                 Size(Intersection(c.rect, d.rect)));
        }
        for (const Text& t : texts) {
            const GameObject* owner = &t.label->gameObject();
            // Leaves out a button's own caption, and a label that has the control beneath it.
            if (Within(owner, c.object) || Within(c.object, owner)) continue;
            // Uses the box of the drawn text, not the label's rectangle, so a control may lie over
            // the empty part of a wide label.
            if (Overlap(c.rect, t.box))
                faults.push_back(name + " covers the text \"" + t.label->plainText() + "\" of " +
                                 PathOf(owner) + " by " + Size(Intersection(c.rect, t.box)));
        }
    }
    return faults;
}

}  // namespace layout
