/*
 * Builds one customer as a small tree of scene objects and makes the keyframe animation that walks
 * them from the door to the chair and back. Build creates a root that carries the path and the
 * scale, a body that carries the pose, bob and fade, skin patches on the body, and a speech bubble
 * on the root. The walk controller holds the states and triggers with picture-less clips; Build
 * overrides those clips by name with ones that hold the customer's own poses. The clips also drive
 * the flow: event 1 reports the customer seated and event 4 reports them gone. Object names, clip
 * names and pose order are shared between Build and WalkClips and must change together.
 */
#include "game/drawing/InkSymbolsOverlay.h"
#include "game/studio/CustomerModel.h"

#include <map>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/gfx/SpriteRenderer.h"
#include "game/content/Character.h"
#include "game/studio/AnimStateListener.h"

namespace {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::Keyframe;

// Indices into each walk clip's sprites.
enum Pose { Stand = 0, WalkA = 1, WalkB = 2, Sit = 3 };

// Measured inside the root, so the bob shrinks with the customer toward the door.
constexpr float bobHeight = 0.05f;
// Pictures of the poses are 500 x 1100 with the anchor between the feet 15 px above the
// bottom edge.
constexpr engine::Vec2 bodyPivot{0.5f, 15.0f / 1100.0f};
// The bubble's centre from the anchor, above and right of the seated head, so its tail
// points at the face; the tattoo box of the picture is 340 x 280 with its centre 15 px above
// the bubble's.
constexpr engine::Vec3 bubblePosition{2.3f, 10.6f, 0};
constexpr engine::Vec3 refPosition{0, 0.15f, 0};
// Fits a 512-pixel picture to the shorter side of the tattoo box: 512 x 280 / 512 = 280 pixels.
constexpr float refScale = 280.0f / 512.0f;
// A skin area is shown as a patch this wide on the body.
constexpr float patchScale = 130.0f / 512.0f;

// Where each skin area sits on the standing body, in pixels from the anchor; an unknown area
// goes on the chest.
struct AreaPlace {
    const char* area;
    // In pixels, y upward; Build divides by 100 to get scene units, so {45, 70} becomes 0.45 and
    // 0.7.
    engine::Vec2 offset;
};
constexpr AreaPlace areaPlaces[] = {
    {"ankle", {45, 70}},     {"calf", {-45, 250}},     {"hand", {-90, 395}},
    {"forearm", {-95, 500}}, {"upperarm", {-95, 640}}, {"chest", {0, 600}},
    {"back", {0, 560}},      {"shoulder", {105, 655}}, {"neck", {0, 735}}};

// Both the customer's sitting pose and the chair's dip are timed from this, which keeps the two
// animators in step.
float SitTime() { return CustomerModel::walkSeconds + CustomerModel::sitDelay; }
float WalkOutStart() { return 0.3f; }
float WalkOutEnd() { return WalkOutStart() + CustomerModel::walkSeconds; }

// Alternating feet with a small bob, from `from` for `seconds`.
void AddSteps(AnimationClip& clip, float from, float seconds, std::vector<Keyframe>& poses) {
    // The bob goes straight into the clip, while the poses are only appended to the caller's list,
    // so the caller can put its own standing and sitting keys before and after the steps.
    std::vector<Keyframe> bob;
    int step = 0;
    // Keys stay in time order as long as the middle of the last step does not fall after from +
    // seconds, where the closing key stands.
    for (float t = from; t < from + seconds; t += CustomerModel::stepSeconds, ++step) {
        poses.push_back({t, static_cast<float>(step % 2 == 0 ? WalkA : WalkB)});
        bob.push_back({t, 0});
        bob.push_back({t + CustomerModel::stepSeconds / 2, bobHeight});
    }
    bob.push_back({from + seconds, 0});
    clip.AddCurve("Body", AnimatedProperty::PositionY, std::move(bob));
}

// Moves and scales the animated object itself (the empty path) from one place to another. With t0
// equal to t1 and the same values it simply holds a place, as the offstage and seated clips do.
void AddRoot(AnimationClip& clip, float t0, engine::Vec2 p0, float s0, float t1, engine::Vec2 p1,
             float s1) {
    clip.AddCurve("", AnimatedProperty::PositionX, {{t0, p0.x}, {t1, p1.x}});
    clip.AddCurve("", AnimatedProperty::PositionY, {{t0, p0.y}, {t1, p1.y}});
    clip.AddCurve("", AnimatedProperty::Scale, {{t0, s0}, {t1, s1}});
}

std::shared_ptr<AnimationClip> Clip(const char* name, float length, bool loop) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->length = length;
    clip->loop = loop;
    return clip;
}

// The customer's four clips; `sprites` and `areas` are empty for the shared originals.
std::map<std::string, std::shared_ptr<AnimationClip>> WalkClips(
    std::vector<std::shared_ptr<engine::Sprite>> sprites, size_t areas) {
    const engine::Vec2 door = CustomerModel::doorOffset;
    const engine::Vec2 chair{0, 0};

    // Serves two states, before the walk-in and after the walk-out: invisible at the door.
    auto offstage = Clip("Offstage", 0.1f, false);
    offstage->AddCurve("Body", AnimatedProperty::ColorAlpha, {{0, 0}});
    AddRoot(*offstage, 0, door, CustomerModel::doorScale, 0, door, CustomerModel::doorScale);

    float sit = SitTime();
    auto walkIn = Clip("WalkIn", sit + 0.1f, false);
    AddRoot(*walkIn, 0, door, CustomerModel::doorScale, CustomerModel::walkSeconds, chair, 1);
    std::vector<Keyframe> inPoses;
    AddSteps(*walkIn, 0, CustomerModel::walkSeconds, inPoses);
    // The customer reaches the chair standing and sits sitDelay later; these keys follow the steps
    // in time, so they are appended after AddSteps.
    inPoses.push_back({CustomerModel::walkSeconds, Stand});
    inPoses.push_back({sit, Sit});
    walkIn->AddCurve("Body", AnimatedProperty::SpriteIndex, std::move(inPoses));
    walkIn->AddCurve("Body", AnimatedProperty::ColorAlpha, {{0, 0}, {0.25f, 1}});
    walkIn->AddCurve("Body", AnimatedProperty::ScaleY, {{0, 1}});
    // The event lies 0.05 s after the sitting pose and 0.05 s before the clip's end. It must stay
    // inside the clip, since the bubble and the level start wait for it.
    walkIn->AddEvent(sit + 0.05f, 1);

    // Breathing while seated.
    auto seated = Clip("Seated", 2.5f, true);
    // The same place and scale the walk-in ends with, so the change of state shows no jump.
    AddRoot(*seated, 0, chair, 1, 0, chair, 1);
    seated->AddCurve("Body", AnimatedProperty::SpriteIndex, {{0, Sit}});
    seated->AddCurve("Body", AnimatedProperty::ColorAlpha, {{0, 1}});
    seated->AddCurve("Body", AnimatedProperty::PositionY, {{0, 0}});
    // Stretches the body by 1.2 percent at mid-clip and returns to 1 at the end, so the loop has
    // no seam.
    seated->AddCurve("Body", AnimatedProperty::ScaleY, {{0, 1}, {1.25f, 1.012f}, {2.5f, 1}});

    float out = WalkOutEnd();
    auto walkOut = Clip("WalkOut", out + 0.25f, false);
    AddRoot(*walkOut, WalkOutStart(), chair, 1, out, door, CustomerModel::doorScale);
    // The customer stands up at once, then waits until WalkOutStart before the first step.
    std::vector<Keyframe> outPoses{{0, Stand}};
    AddSteps(*walkOut, WalkOutStart(), CustomerModel::walkSeconds, outPoses);
    outPoses.push_back({out, Stand});
    walkOut->AddCurve("Body", AnimatedProperty::SpriteIndex, std::move(outPoses));
    // The walk-out can begin in the middle of a breath; this key puts the body back to its full
    // height of 1.
    walkOut->AddCurve("Body", AnimatedProperty::ScaleY, {{0, 1}});
    // Opaque until 0.1 s before the door is reached, gone 0.15 s after it.
    std::vector<Keyframe> fade{{0, 1}, {out - 0.1f, 1}, {out + 0.15f, 0}};
    walkOut->AddCurve("Body", AnimatedProperty::ColorAlpha, fade);
    // The skin areas show only while the customer stands, and fade with the body.
    for (size_t i = 0; i < areas; ++i)
        walkOut->AddCurve("Body/Tattoo_" + std::to_string(i), AnimatedProperty::ColorAlpha, fade);
    // Comes 0.05 s after the fade ends, because the flow destroys the customer on this event;
    // earlier, they would vanish while still visible. The clip runs 0.05 s longer so that the
    // event falls inside it.
    walkOut->AddEvent(out + 0.2f, 4);

    std::map<std::string, std::shared_ptr<AnimationClip>> clips{
        {"Offstage", offstage}, {"WalkIn", walkIn}, {"Seated", seated}, {"WalkOut", walkOut}};
    // The SpriteIndex keys are positions in this list, so it must follow the order of Pose.
    for (auto& [name, clip] : clips) clip->sprites = sprites;
    return clips;
}

// Changes the pivot on a copy, so other holders of the loaded sprite keep theirs. A missing
// picture stays null.
std::shared_ptr<engine::Sprite> Repivot(std::shared_ptr<engine::Sprite> loaded,
                                        engine::Vec2 pivot) {
    if (!loaded) return loaded;
    auto sprite = std::make_shared<engine::Sprite>(*loaded);
    sprite->pivot = pivot;
    return sprite;
}

engine::SpriteRenderer& AddRenderer(engine::GameObject& object,
                                    std::shared_ptr<engine::Sprite> sprite, int order) {
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer.sprite = std::move(sprite);
    renderer.sortingOrder = order;
    return renderer;
}

}  // namespace

// The clips here are placeholders without pictures, found again by name when Build overrides them.
std::shared_ptr<const engine::AnimatorController> CustomerModel::WalkController() {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = "Customer";
    auto clips = WalkClips({}, 0);
    auto& base = controller->AddLayer("Base");
    // The names must match the map's keys exactly: looking up an unknown one with [] would quietly
    // give a null clip.
    base.AddState("Offstage", clips["Offstage"]);
    base.AddState("WalkIn", clips["WalkIn"]);
    base.AddState("Seated", clips["Seated"]);
    base.AddState("WalkOut", clips["WalkOut"]);
    base.AddState("Gone", clips["Offstage"]);
    base.defaultState = "Offstage";
    using Mode = engine::AnimatorCondition::Mode;
    // Walking starts from a trigger in whatever state the animator is, so the flow need not know
    // the current one.
    base.AddTransition(engine::AnimatorController::AnyState, "WalkIn", {{Mode::Trigger, "WalkIn"}});
    base.AddTransition(engine::AnimatorController::AnyState, "WalkOut",
                       {{Mode::Trigger, "WalkOut"}});
    // No trigger is involved: the walk-in plays to its end and passes into the seated loop, as the
    // walk-out passes into Gone.
    base.AddTransition("WalkIn", "Seated").hasExitTime = true;
    base.AddTransition("WalkOut", "Gone").hasExitTime = true;
    return std::shared_ptr<const engine::AnimatorController>(std::move(controller));
}

// The chair gets the same two trigger names as the customer, and the flow sets them together.
std::shared_ptr<const engine::AnimatorController> CustomerModel::ChairController() {
    float sit = SitTime();
    auto in = Clip("ChairIn", sit + 0.3f, false);
    // The seat sinks to 96 percent as the customer's weight lands: it starts 0.05 s before the
    // sitting pose, is lowest 0.05 s after it and is level again at 0.25 s after.
    in->AddCurve("", AnimatedProperty::ScaleY,
                 {{0, 1}, {sit - 0.05f, 1}, {sit + 0.05f, 0.96f}, {sit + 0.25f, 1}});
    auto out = Clip("ChairOut", 0.3f, false);
    out->AddCurve("", AnimatedProperty::ScaleY, {{0, 1}, {0.1f, 1.02f}, {0.3f, 1}});

    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = "Chair";
    auto& base = controller->AddLayer("Base");
    base.AddState("Idle", nullptr);
    base.AddState("WalkIn", in);
    base.AddState("WalkOut", out);
    using Mode = engine::AnimatorCondition::Mode;
    base.AddTransition(engine::AnimatorController::AnyState, "WalkIn", {{Mode::Trigger, "WalkIn"}});
    base.AddTransition(engine::AnimatorController::AnyState, "WalkOut",
                       {{Mode::Trigger, "WalkOut"}});
    return std::shared_ptr<const engine::AnimatorController>(std::move(controller));
}

// Wraps the chair's controller with nothing overridden, in the form that the flow hands to the
// chair's animator. Every call builds a new set.
std::shared_ptr<const engine::AnimatorOverrideController> CustomerModel::ChairAnimation() {
    auto set = std::make_shared<engine::AnimatorOverrideController>();
    set->name = "Chair";
    set->baseController = ChairController();
    return std::shared_ptr<const engine::AnimatorOverrideController>(std::move(set));
}

engine::Vec2 CustomerModel::AreaOffset(const std::string& area) {
    for (const AreaPlace& place : areaPlaces)
        if (area == place.area) return place.offset;
    // For an area not in the table: 50 pixels below the listed chest place.
    return {0, 550};
}

// The pictures that are unloaded when the customer leaves, four poses and three for each tattoo;
// with two tattoos that is 10 paths. A picture of the customer's own that Build loads but this
// list lacks would stay in the resources' cache.
std::vector<std::string> CustomerModel::OwnPictures(const CharacterTemplate& record) {
    std::vector<std::string> paths{record.poses.stand, record.poses.walkA, record.poses.walkB,
                                   record.poses.sit};
    for (const auto& tattoo : record.tattoos) {
        paths.push_back(tattoo.skin);
        paths.push_back(BodyAbove(tattoo.skin));
        paths.push_back(BodyBelow(tattoo.skin));
    }
    return paths;
}

// The list to decode ahead, and to forget if the customer never comes. The icon and the bubble are
// added only here, so they are not unloaded with the customer.
std::vector<std::string> CustomerModel::Pictures(const CharacterTemplate& record) {
    std::vector<std::string> paths = OwnPictures(record);
    paths.push_back(record.charIcon);
    paths.push_back(record.bubbleImg);
    return paths;
}

// The scene owns what is built; the returned reference is good only until the root object is
// destroyed.
Character& CustomerModel::Build(const CharacterTemplate& record, engine::GameObject& parent,
                                engine::Resources& resources) {
    engine::Scene& scene = parent.scene();
    engine::GameObject& root = scene.CreateObject(record.id, &parent);
    root.transform.localPosition = {doorOffset.x, doorOffset.y, 0};
    root.transform.localScale = {doorScale, doorScale, 1};

    // In the order of Pose, since the clips pick pictures by index.
    std::vector<std::shared_ptr<engine::Sprite>> poses{
        Repivot(resources.LoadSprite(record.poses.stand), bodyPivot),
        Repivot(resources.LoadSprite(record.poses.walkA), bodyPivot),
        Repivot(resources.LoadSprite(record.poses.walkB), bodyPivot),
        Repivot(resources.LoadSprite(record.poses.sit), bodyPivot)};

    engine::GameObject& body = scene.CreateObject("Body", &root);
    auto& bodyRenderer = AddRenderer(body, poses[Stand], bodyOrder);
    // Invisible until the walk-in clip fades the body in.
    bodyRenderer.color.a = 0;

    auto& character = root.AddComponent<Character>();
    character.charName = record.charName;
    character.id = record.id;
    character.isVip = record.isVip;
    character.charIcon = resources.LoadSprite(record.charIcon);

    for (size_t i = 0; i < record.tattoos.size(); ++i) {
        // The name and the parent form the path "Body/Tattoo_0" and so on that the walk-out's fade
        // curves address. As a child of the body, the patch follows its bob.
        engine::GameObject& area = scene.CreateObject("Tattoo_" + std::to_string(i), &body);
        engine::Vec2 at = AreaOffset(record.tattoos[i].area) / 100.0f;
        area.transform.localPosition = {at.x, at.y, 0};
        area.transform.localScale = {patchScale, patchScale, 1};
        auto& patch =
            AddRenderer(area, resources.LoadSprite(record.tattoos[i].skin), bodyOrder + 1);
        // Bare skin is already on the body's picture; the patch shows only a drawing.
        patch.color.a = 0;
        // WearDrawing switches the patch on at departure, and the walk-out clip then raises its
        // alpha.
        patch.SetEnabled(false);
        character.tattoos.push_back(&patch);
        // Added in step with the patches, so one index serves both lists and the record's tattoos.
        character.bodyAround.push_back({resources.LoadSprite(BodyAbove(record.tattoos[i].skin)),
                                         resources.LoadSprite(BodyBelow(record.tattoos[i].skin))});
    }

    // Hangs on the root, not the body, so it neither bobs nor stretches with the breathing.
    engine::GameObject& bubble = scene.CreateObject("Bubble", &root);
    bubble.transform.localPosition = bubblePosition;
    character.bubbleImg = &AddRenderer(bubble, resources.LoadSprite(record.bubbleImg), bubbleOrder);
    engine::GameObject& ref = scene.CreateObject("RefTattoo", &bubble);
    ref.transform.localPosition = refPosition;
    ref.transform.localScale = {refScale, refScale, 1};
    // Starts without a picture; ShowRef fills in the wanted tattoo once the customer sits.
    character.refTattoo = &AddRenderer(ref, nullptr, bubbleOrder + 1);
    // The ink symbols' pattern over the wanted tattoo; cells larger than on the drawing
    // screen, since the bubble shows the tattoo small.
    auto& symbols = scene.CreateObject("InkSymbols", &ref).AddComponent<InkSymbolsOverlay>();
    symbols.follow = character.refTattoo;
    symbols.tattooRenderer = character.refTattoo;
    symbols.cell = 96;
    // Hidden through the walk-in; ShowRef activates it.
    bubble.SetActive(false);

    auto walk = std::make_shared<engine::AnimatorOverrideController>();
    walk->name = record.id;
    walk->baseController = WalkController();
    // Clips are made anew for this customer because they hold their poses and one fade curve for
    // each skin area.
    for (auto& [name, clip] : WalkClips(poses, record.tattoos.size())) walk->Override(name, clip);
    character.charAnimation = std::move(walk);
    character.chairAnimation = ChairAnimation();

    character.anim = &root.AddComponent<engine::Animator>();
    // Passes the clips' events to the flow, which it finds up the parent chain, so the parent
    // given to Build must lie beneath the CharacterManager.
    root.AddComponent<AnimStateListener>();
    return character;
}
