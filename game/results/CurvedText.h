#pragma once
// Bends the characters of the label on its object along a curve, so a caption can arch or
// wave. The curve runs over the text's width (0 at its left end, 1 at its right end) and gives
// each character's lift in the label's units after scaling by CurveScale; each character is
// turned to follow the curve's slope there.
//
// While enabled it rebends the text at most every 0.025 s of game time, and only when the text
// changed or CurveScale or the value of the curve's second key did: changing another key alone
// does not rebend it. Disabling stops it and leaves the text as last bent.
#include <array>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine::ui {
class Label;
}

class CurvedText : public engine::Component {
public:
    static constexpr float warpInterval = 0.025f;

    // The label on the same object, looked up when the component is created.
    engine::ui::Label* m_TextComponent = nullptr;
    // Keys with flat tangents: the curve eases in and out of every key.
    engine::AnimationCurve VertexCurve{{{0, 0}, {0.25f, 2}, {0.5f, 0}, {0.75f, 2}, {1, 0}}};
    // Kept for the scene's sake; they change nothing.
    float AngleMultiplier = 1;
    float SpeedMultiplier = 1;
    float CurveScale = 1;

    // Starts the bending afresh.
    void Test();
    static engine::AnimationCurve CopyAnimationCurve(const engine::AnimationCurve& curve);
    // The curve's value at `time` with flat tangents at every key; outside the keys, the value
    // of the nearer end key.
    static float Evaluate(const engine::AnimationCurve& curve, float time);
    // The label's characters bent by `curve` at `scale`, as the quads the label draws.
    static std::vector<std::array<engine::Vec2, 4>> Bend(const engine::ui::Label& label,
                                                         const engine::AnimationCurve& curve,
                                                         float scale);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine WarpText();
    // What the label shows and how: a change of any of it rebuilds the characters.
    std::string TextSignature() const;
};
