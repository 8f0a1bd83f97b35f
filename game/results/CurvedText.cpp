/*
 * Keeps a label's characters bent along a curve for as long as the component is enabled. Enabling
 * starts a routine that compares the label's signature, the scale and the curve's second key with
 * those of the last bend. On a difference it lays the text out again, turns and lifts each visible
 * character's quad, and stores the quads in the label. Awake must have found the label first;
 * without one the routine ends at once.
 */
#include "game/results/CurvedText.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMesh.h"

namespace {

constexpr float radiansToDegrees = 57.29578f;

engine::Vec2 RectSize(const engine::ui::Label& label) {
    const auto* rect = label.GetComponent<engine::ui::RectTransform>();
    if (!rect) return {};
    const engine::Rect r = rect->rect();
    return {r.width, r.height};
}

engine::Vec2 Rotate(engine::Vec2 v, float degrees) {
    const float r = degrees / radiansToDegrees;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

void CurvedText::Awake() { m_TextComponent = GetComponent<engine::ui::Label>(); }

void CurvedText::OnEnable() { Test(); }

void CurvedText::OnDisable() { StopAllRoutines(); }

void CurvedText::Test() {
    // Stops the earlier loop first; otherwise each call would leave one more loop bending the same
    // label.
    StopAllRoutines();
    StartRoutine(WarpText());
}

engine::AnimationCurve CurvedText::CopyAnimationCurve(const engine::AnimationCurve& curve) {
    engine::AnimationCurve copy;
    copy.keys = curve.keys;
    copy.stepped = curve.stepped;
    return copy;
}

float CurvedText::Evaluate(const engine::AnimationCurve& curve, float time) {
    const auto& keys = curve.keys;
    if (keys.empty()) return 0;
    // Written as a negation so that a time that is not a number also ends here, with the first
    // key's value.
    if (!(time > keys.front().time)) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Needs no bounds check: time is below the last key's time here, so the search stops there at
    // the latest. A single key has already returned above.
    size_t i = 1;
    while (keys[i].time < time) ++i;
    const engine::Keyframe& a = keys[i - 1];
    const engine::Keyframe& b = keys[i];
    const float span = b.time - a.time;
    // With the default keys, time 0.0625 lies between (0, 0) and (0.25, 2), so t is 0.25 and the
    // result is 2 * 0.0625 * 2.5 = 0.3125, below the 0.5 of a straight line.
    const float t = span > 0 ? (time - a.time) / span : 1;
    // Flat tangents at both keys: a cubic Hermite with zero slopes.
    return a.value + (b.value - a.value) * t * t * (3 - 2 * t);
}

std::string CurvedText::TextSignature() const {
    const engine::ui::Label& label = *m_TextComponent;
    const engine::Vec2 size = RectSize(label);
    // The separator keeps neighbouring fields apart: size 1 with alignment 23 must not read like
    // size 12 with alignment 3.
    return label.text + '\x1f' + std::to_string(label.fontSize) + '\x1f' +
           std::to_string(static_cast<int>(label.alignment)) + '\x1f' +
           std::to_string(label.richText) + '\x1f' + std::to_string(size.x) + '\x1f' +
           std::to_string(size.y);
}

std::vector<std::array<engine::Vec2, 4>> CurvedText::Bend(const engine::ui::Label& label,
                                                          const engine::AnimationCurve& curve,
                                                          float scale) {
    const engine::ui::TextMesh mesh = engine::ui::BuildTextMesh(label, RectSize(label));
    std::vector<std::array<engine::Vec2, 4>> quads;
    const float minX = mesh.bounds.x;
    const float maxX = mesh.bounds.xMax();
    const float width = maxX - minX;
    for (const engine::ui::TextCharacter& character : mesh.characters) {
        std::array<engine::Vec2, 4> quad = character.vertices;
        // A text without width has no run to bend along: it stays as laid out.
        if (character.isVisible && width > 0) {
            // The pivot is halfway between two opposite corners across and on the baseline in
            // height, so letters of different heights turn about the same line.
            const engine::Vec2 mid{(quad[0].x + quad[2].x) / 2, character.baseline};
            const float x0 = (mid.x - minX) / width;
            // A second point just to the right gives the slope. In a text 100 units wide it lies
            // about 0.01 units away, so a lift that grows by 0.01 over that step means 45 degrees.
            const float x1 = x0 + 0.0001f;
            const float y0 = Evaluate(curve, x0) * scale;
            const float y1 = Evaluate(curve, x1) * scale;
            engine::Vec2 tangent{minX + width * x1 - mid.x, y1 - y0};
            const float length = std::sqrt(tangent.x * tangent.x + tangent.y * tangent.y);
            float angle = 0;
            if (length > 0) {
                // Rounding can push the ratio just past 1, where acos gives no number.
                const float cosine = std::fmax(-1.0f, std::fmin(1.0f, tangent.x / length));
                const float a = std::acos(cosine) * radiansToDegrees;
                // acos yields 0 to 180 without a direction, so a falling slope takes the rest of
                // the circle: 45 degrees downward becomes 315. A flat one becomes a full turn,
                // which changes nothing visible.
                angle = tangent.y > 0 ? a : 360 - a;
            }
            for (engine::Vec2& v : quad) {
                const engine::Vec2 turned = Rotate(v - mid, angle);
                v = engine::Vec2{turned.x, turned.y + y0} + mid;
            }
        }
        // Invisible characters are added too, unbent, so the quads stay in step with the mesh's
        // characters.
        quads.push_back(quad);
    }
    return quads;
}

engine::Routine CurvedText::WarpText() {
    if (!m_TextComponent) co_return;
    // Forces the first bend.
    std::string shown = "\x01";
    float oldScale = CurveScale;
    engine::AnimationCurve oldCurve = CopyAnimationCurve(VertexCurve);
    for (;;) {
        const std::string now = TextSignature();
        // The size tests guard the index; a curve with fewer than two keys does not count as
        // moved.
        const bool secondKeyMoved = VertexCurve.keys.size() > 1 && oldCurve.keys.size() > 1 &&
                                    VertexCurve.keys[1].value != oldCurve.keys[1].value;
        if (now == shown && CurveScale == oldScale && !secondKeyMoved) {
            co_await engine::NextFrame{};
            continue;
        }
        oldScale = CurveScale;
        oldCurve = CopyAnimationCurve(VertexCurve);
        shown = now;
        m_TextComponent->characterVertices = Bend(*m_TextComponent, VertexCurve, CurveScale);
        co_await engine::WaitForSeconds{warpInterval};
    }
}
