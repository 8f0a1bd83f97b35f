/*
 * Plays an animator controller on an object: each Advance lets every layer take at most one
 * transition, moves its time on, and gathers the events it passed. Only then is one blended pose
 * written for all layers, and the events go out last. Layer states are built lazily from the
 * controller, and setting a controller or override discards them. Triggers and bools belong to the
 * whole animator, so layers share them.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/anim/IAnimationEventReceiver.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {
// A stall of many seconds on a short looping clip must not replay its events thousands of times.
constexpr int MaxLoopsPerFrame = 100;

// Maps a layer's running time, which is not wrapped, to a time inside the clip. At 2.5 s a looping
// 1 s clip is sampled at 0.5 s, while one that does not loop stays at its end. The negated test
// also sends a NaN length to 0.
float ClipTime(const AnimationClip& clip, float seconds) {
    if (!(clip.length > 0)) return 0;
    if (clip.loop) return std::fmod(seconds, clip.length);
    return seconds < clip.length ? seconds : clip.length;
}

float ReadProperty(GameObject& target, AnimatedProperty property) {
    Transform& t = target.transform;
    switch (property) {
        case AnimatedProperty::PositionX:
            return t.localPosition.x;
        case AnimatedProperty::PositionY:
            return t.localPosition.y;
        case AnimatedProperty::ScaleX:
            return t.localScale.x;
        case AnimatedProperty::ScaleY:
            return t.localScale.y;
        case AnimatedProperty::Scale:
            return t.localScale.x;
        case AnimatedProperty::Rotation:
            return t.localRotation;
        case AnimatedProperty::SpriteIndex:
            // A sprite has no index of its own to read back, so Rest keeps the sprite pointer
            // beside this placeholder.
            return -1;
        case AnimatedProperty::ColorAlpha: {
            auto* r = target.GetComponent<SpriteRenderer>();
            return r ? r->color.a : 1.0f;
        }
        case AnimatedProperty::Active:
            return target.activeSelf() ? 1.0f : 0.0f;
    }
    return 0;
}
}  // namespace

// Current states, times and layer weights are lost at the next use, but triggers, bools, overrides
// and captured rest values stay.
void Animator::SetController(std::shared_ptr<const AnimatorController> value) {
    stateMachine = std::move(value);
    layersReady = false;
}

void Animator::SetOverrideController(std::shared_ptr<const AnimatorOverrideController> value) {
    overrides = std::move(value);
    // Clearing the override, or giving one without a base, leaves the present state machine in
    // place, though its layers still restart.
    if (overrides && overrides->baseController) stateMachine = overrides->baseController;
    layersReady = false;
}

void Animator::EnsureLayers() const {
    if (layersReady) return;
    // Set before the controller test, so with no controller the empty list counts as ready until a
    // setter clears the flag.
    layersReady = true;
    layers.clear();
    if (!stateMachine) return;
    for (const AnimatorLayer& l : stateMachine->layers) {
        LayerState state;
        // A negative index means the layer has no state; the readers below test for it before
        // indexing.
        state.state = l.DefaultStateIndex();
        state.weight = mathf::Clamp01(l.defaultWeight);
        layers.push_back(state);
    }
}

// Restarts the layer even if it is already in this state. The entered flag makes the next step
// include events lying exactly at the start time, which would otherwise be passed over. Negative
// and NaN times become 0.
void Animator::Enter(int layer, int state, float seconds) {
    LayerState& l = layers[static_cast<size_t>(layer)];
    l.state = state;
    l.time = seconds > 0 ? seconds : 0;
    l.entered = true;
}

// A negative layer searches all layers in order and plays the first match only. The normalized
// time is scaled by the length of the clip that will really play, after overrides: 0.5 on a 2 s
// clip enters at 1 s. Nothing is posed until the next Advance, whose transitions are tested first.
void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    EnsureLayers();
    for (int i = 0; i < layerCount(); ++i) {
        if (layer >= 0 && i != layer) continue;
        const AnimatorLayer& def = stateMachine->layers[static_cast<size_t>(i)];
        int state = def.FindState(stateName);
        if (state < 0) continue;
        auto clip = def.states[static_cast<size_t>(state)].clip;
        if (overrides) clip = overrides->Resolve(clip);
        Enter(i, state, clip ? normalizedTime * clip->length : 0);
        return;
    }
    Log::Warning("animator on \"" + gameObject().Path() + "\" has no state \"" + stateName + "\"");
}

// A trigger stays set until a transition uses it or it is reset; setting it twice before that
// counts once.
void Animator::SetTrigger(const std::string& name) { triggers[name] = true; }
void Animator::ResetTrigger(const std::string& name) { triggers.erase(name); }
bool Animator::IsTriggerSet(const std::string& name) const { return triggers.count(name) > 0; }
void Animator::SetBool(const std::string& name, bool value) { bools[name] = value; }

// A bool that was never set reads as false, so an IfNot condition on it holds.
bool Animator::GetBool(const std::string& name) const {
    auto it = bools.find(name);
    return it != bools.end() && it->second;
}

int Animator::layerCount() const {
    return stateMachine ? static_cast<int>(stateMachine->layers.size()) : 0;
}

// Layer 0 stores its weight too, but posing and events treat it as full whatever the value.
void Animator::SetLayerWeight(int layer, float weight) {
    EnsureLayers();
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return;
    layers[static_cast<size_t>(layer)].weight = mathf::Clamp01(weight);
}

// Does not build the layers: before they are ready it answers with the controller's default,
// clamped as EnsureLayers would clamp it. An unknown layer gives 0.
float Animator::GetLayerWeight(int layer) const {
    if (layersReady && layer >= 0 && layer < static_cast<int>(layers.size()))
        return layers[static_cast<size_t>(layer)].weight;
    if (stateMachine && layer >= 0 && layer < layerCount())
        return mathf::Clamp01(stateMachine->layers[static_cast<size_t>(layer)].defaultWeight);
    return 0;
}

std::string Animator::CurrentStateName(int layer) const {
    EnsureLayers();
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return {};
    int state = layers[static_cast<size_t>(layer)].state;
    if (state < 0) return {};
    return stateMachine->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)].name;
}

bool Animator::IsInState(const std::string& stateName, int layer) const {
    // CurrentStateName answers with an empty string for a bad layer or no state, so an empty name
    // must not count as a match.
    return !stateName.empty() && CurrentStateName(layer) == stateName;
}

std::shared_ptr<const AnimationClip> Animator::CurrentClip(int layer) const {
    EnsureLayers();
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return nullptr;
    int state = layers[static_cast<size_t>(layer)].state;
    if (state < 0) return nullptr;
    auto clip =
        stateMachine->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)].clip;
    return overrides ? overrides->Resolve(clip) : clip;
}

// Not wrapped for looping clips: 2.5 s into a 1 s loop gives 2.5. An exit time of 0.9 therefore
// stays reached in later loops. A missing or zero-length clip gives 0, so a positive exit time is
// not reached there.
float Animator::NormalizedTime(int layer) const {
    auto clip = CurrentClip(layer);
    if (!clip || !(clip->length > 0)) return 0;
    return layers[static_cast<size_t>(layer)].time / clip->length;
}

bool Animator::Conditions(const AnimatorTransition& transition, float normalized) const {
    // A transition with neither conditions nor an exit time would fire at once, so it is treated
    // as never ready. Otherwise the exit time and all conditions must hold together.
    if (transition.conditions.empty() && !transition.hasExitTime) return false;
    if (transition.hasExitTime && normalized < transition.exitTime) return false;
    for (const AnimatorCondition& c : transition.conditions) {
        switch (c.mode) {
            case AnimatorCondition::Mode::Trigger:
                if (!IsTriggerSet(c.parameter)) return false;
                break;
            case AnimatorCondition::Mode::If:
                if (!GetBool(c.parameter)) return false;
                break;
            case AnimatorCondition::Mode::IfNot:
                if (GetBool(c.parameter)) return false;
                break;
        }
    }
    return true;
}

void Animator::TakeTransition(int layer) {
    LayerState& l = layers[static_cast<size_t>(layer)];
    const AnimatorLayer& def = stateMachine->layers[static_cast<size_t>(layer)];
    std::string current = l.state >= 0 ? def.states[static_cast<size_t>(l.state)].name : "";
    // This is the time reached by the previous Advance, since transitions are tested before the
    // layer steps.
    float normalized = NormalizedTime(layer);
    // Any-state transitions come first, then the current state's own.
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorTransition& t : def.transitions) {
            bool any = t.from == AnimatorController::AnyState;
            // Within a pass the controller's order decides, and the first ready transition wins.
            // An any-state transition may lead to the current state, which then restarts.
            if (pass == 0 ? !any : (any || t.from != current)) continue;
            int target = def.FindState(t.to);
            if (target < 0 || !Conditions(t, normalized)) continue;
            // Only the transition taken uses up its triggers. They are shared, so layers handled
            // later in the same Advance no longer see them.
            for (const AnimatorCondition& c : t.conditions)
                if (c.mode == AnimatorCondition::Mode::Trigger) triggers.erase(c.parameter);
            Enter(layer, target, 0);
            return;
        }
    }
}

// Collects events in the window after `from` up to and including `to`, so one lying on a frame
// boundary fires once. Times are unwrapped: for a looping 1 s clip with an event at 0.2, going
// from 0.9 to 2.3 covers loops 0 to 2 and fires at 1.2 and 2.2. When time runs backwards the
// window is empty.
void Animator::CollectEvents(const AnimationClip& clip, float from, float to, bool inclusive,
                             std::vector<int>& out) const {
    if (clip.events.empty()) return;
    int firstLoop = 0, lastLoop = 0;
    if (clip.loop && clip.length > 0) {
        firstLoop = static_cast<int>(std::floor(from / clip.length));
        lastLoop = static_cast<int>(std::floor(to / clip.length));
        // The latest loops are kept: 0 to 250 becomes 150 to 250.
        if (lastLoop - firstLoop > MaxLoopsPerFrame) firstLoop = lastLoop - MaxLoopsPerFrame;
    }
    for (int loop = firstLoop; loop <= lastLoop; ++loop) {
        for (const AnimationEvent& e : clip.events) {
            float at = static_cast<float>(loop) * clip.length + e.time;
            bool after = inclusive ? at >= from : at > from;
            if (after && at <= to) out.push_back(e.intParameter);
        }
    }
}

void Animator::Update() {
    const Time& t = GetEngine().time();
    Advance(useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

void Animator::Advance(float seconds) {
    EnsureLayers();
    if (!stateMachine) return;
    // Gathered for all layers and delivered after the loop, because a receiver may call Play or
    // change the controller, which would alter the layers being walked.
    std::vector<int> events;
    for (int i = 0; i < static_cast<int>(layers.size()); ++i) {
        TakeTransition(i);
        LayerState& l = layers[static_cast<size_t>(i)];
        if (l.state < 0) continue;
        const AnimatorState& state =
            stateMachine->layers[static_cast<size_t>(i)].states[static_cast<size_t>(l.state)];
        float step = seconds * state.speed * speed;
        float from = l.time;
        // Negative speed runs the layer back to 0, where it stays.
        l.time = std::max(0.0f, l.time + step);
        bool inclusive = l.entered;
        l.entered = false;
        auto clip = CurrentClip(i);
        // An upper layer at zero weight still keeps time and takes transitions, but its events are
        // dropped.
        if (clip && (i == 0 || l.weight > 0)) CollectEvents(*clip, from, l.time, inclusive, events);
    }
    WritePose();
    Deliver(events);
}

GameObject* Animator::Target(const std::string& path) const {
    return path.empty() ? &gameObject() : gameObject().Find(path);
}

// Returns the value a property had when this animator first needed it, before writing to it. It is
// captured once, so later changes by other code do not move it. A missing target is not remembered
// and is looked up again next time. Use the pointer before the next call, which may grow the list.
const Animator::RestValue* Animator::Rest(const std::string& path, AnimatedProperty property) {
    for (const RestValue& r : rest)
        if (r.property == property && r.path == path) return &r;
    GameObject* target = Target(path);
    if (!target) return nullptr;
    RestValue r{path, property, ReadProperty(*target, property), nullptr};
    if (property == AnimatedProperty::SpriteIndex)
        if (auto* renderer = target->GetComponent<SpriteRenderer>()) r.sprite = renderer->sprite;
    rest.push_back(std::move(r));
    return &rest.back();
}

// Blends every property from its rest value through the layers in order, then writes the results.
// With rest 0, layer 0 at 10 and layer 1 at 20 with weight 0.25, the value goes 0, 10, 12.5.
// Starting from the current value instead would let a partial weight creep further each frame. A
// property that no current clip drives is not touched and keeps what was last written.
void Animator::WritePose() {
    samples.clear();
    for (int i = 0; i < static_cast<int>(layers.size()); ++i) {
        auto clip = CurrentClip(i);
        if (!clip) continue;
        float weight = i == 0 ? 1.0f : layers[static_cast<size_t>(i)].weight;
        float time = ClipTime(*clip, layers[static_cast<size_t>(i)].time);
        for (const ClipCurve& curve : clip->curves) {
            Sample* sample = nullptr;
            for (Sample& s : samples)
                if (s.property == curve.property && *s.path == curve.path) sample = &s;
            if (!sample) {
                const RestValue* r = Rest(curve.path, curve.property);
                if (!r) continue;
                // The sample borrows the path, and later the clip, by raw pointer, so the
                // controller or override must keep the clip alive until the writes are done.
                samples.push_back({&curve.path, curve.property, r->value, nullptr});
                sample = &samples.back();
            }
            float value = curve.curve.Evaluate(time);
            if (IsDiscrete(curve.property)) {
                // Discrete values are not mixed: the highest layer with any weight wins outright.
                // Its clip is noted because the sprite index counts into that clip's own list.
                if (weight > 0) {
                    sample->value = value;
                    sample->clip = clip.get();
                }
            } else {
                sample->value = mathf::LerpUnclamped(sample->value, value, weight);
            }
        }
    }
    for (const Sample& s : samples) {
        GameObject* target = Target(*s.path);
        if (!target) continue;
        Transform& t = target->transform;
        switch (s.property) {
            case AnimatedProperty::PositionX:
                t.localPosition.x = s.value;
                break;
            case AnimatedProperty::PositionY:
                t.localPosition.y = s.value;
                break;
            case AnimatedProperty::ScaleX:
                t.localScale.x = s.value;
                break;
            case AnimatedProperty::ScaleY:
                t.localScale.y = s.value;
                break;
            case AnimatedProperty::Scale:
                t.localScale.x = t.localScale.y = s.value;
                break;
            case AnimatedProperty::Rotation:
                t.localRotation = s.value;
                break;
            case AnimatedProperty::SpriteIndex: {
                auto* renderer = target->GetComponent<SpriteRenderer>();
                if (!renderer) break;
                // Only zero-weight layers drive this sprite, so the captured one is put back.
                if (!s.clip) {
                    const RestValue* r = Rest(*s.path, s.property);
                    renderer->sprite = r ? r->sprite : renderer->sprite;
                    break;
                }
                int index = mathf::RoundToInt(s.value);
                // An index outside the clip's list leaves the sprite as it is.
                if (index >= 0 && index < static_cast<int>(s.clip->sprites.size()))
                    renderer->sprite = s.clip->sprites[static_cast<size_t>(index)];
                break;
            }
            case AnimatedProperty::ColorAlpha:
                if (auto* renderer = target->GetComponent<SpriteRenderer>())
                    renderer->color.a = s.value;
                break;
            case AnimatedProperty::Active:
                target->SetActive(s.value > 0.5f);
                break;
        }
    }
}

// For each event the callback runs first, then the receivers, which are fetched afresh per event
// so that changes made by one event count for the next.
void Animator::Deliver(const std::vector<int>& events) {
    if (events.empty()) return;
    GameObject& self = gameObject();
    for (int value : events) {
        if (onAnimationEvent) onAnimationEvent(value);
        // A receiver may add or remove components; walk a copy, skipping the ones gone since.
        auto receivers = self.GetComponents<IAnimationEventReceiver>();
        for (IAnimationEventReceiver* r : receivers) {
            bool live = false;
            // Compares addresses only, since `r` may already be destroyed and must not be
            // dereferenced before it is found again.
            for (auto* now : self.GetComponents<IAnimationEventReceiver>()) live = live || now == r;
            if (live) r->OnAnimationEvent(value);
        }
    }
}

}  // namespace engine
