/*
 * Furnishes the studio in world space from positions measured in pixels on the background picture.
 * The pieces are placed as sprites whose sorting orders, not their order of creation, decide what
 * covers what. The character manager is then given the model anchor, chair animator, bell, emoji
 * and mood materials it works with, and the results go into the parts and, if there is one, the
 * hub. Missing art or sound leaves null sprites or clips but still creates the objects, so the
 * pointers handed on stay valid. LinkStudioFloor runs later, because the drawing it connects
 * belongs to another builder.
 */
#include "game/scenes/StudioFloor.h"

#include <array>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/ParticleSystem.h"
#include "engine/gfx/SpriteRenderer.h"
#include "game/base/GameManager.h"
#include "game/drawing/Drawable.h"
#include "game/scenes/GameSceneParts.h"
#include "game/studio/CharacterManager.h"
#include "game/studio/CustomerModel.h"
#include "game/studio/StudioDoor.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// The background is 1125 x 2436 pixels, centred at the origin.
constexpr Vec2 screenCentre{562.5f, 1218.0f};

// A point of the background picture (pixels, origin bottom-left) in the studio's space.
Vec3 World(Vec2 pixels) {
    // Subtracts the picture's centre and divides by 100 pixels per unit: the chair's foot at (600,
    // 636) becomes (0.375, -5.82).
    return {(pixels.x - screenCentre.x) / 100.0f, (pixels.y - screenCentre.y) / 100.0f, 0};
}

// The resource path doubles as the source of the object's name, and the centre is in background
// pixels, to be passed through World.
struct Furnishing {
    const char* resource;
    Vec2 centre;
};

// In the order the upgrades reveal them; drawn rug first.
constexpr std::array<Furnishing, 12> furnishings{{
    {"Studio/Upgrades/01_plant", {430, 1156}},
    {"Studio/Upgrades/02_poster_rose", {800, 1876}},
    {"Studio/Upgrades/03_rug", {600, 636}},
    {"Studio/Upgrades/04_shelf", {800, 1506}},
    {"Studio/Upgrades/05_floor_lamp", {1040, 1326}},
    {"Studio/Upgrades/06_poster_swallow", {1015, 1846}},
    {"Studio/Upgrades/07_mirror", {470, 1666}},
    {"Studio/Upgrades/08_tool_cart", {1000, 756}},
    {"Studio/Upgrades/09_couch", {880, 1136}},
    {"Studio/Upgrades/10_poster_panther", {560, 2036}},
    {"Studio/Upgrades/11_pendant_lights", {600, 2211}},
    {"Studio/Upgrades/12_neon_heart", {195, 2046}},
}};
// An index into furnishings, so it must follow the rug if the list is reordered.
constexpr int rugIndex = 2;

constexpr Vec2 chairFoot{600, 636};
// Lies 15 pixels, or 0.15 units, above the chair's foot.
constexpr Vec2 customerAnchor{600, 651};
// The door leaf's middle in the background picture, and its drawing order: over the wall,
// under the customers.
constexpr Vec2 doorCentre{195, 1431};
// The rug has order 1 too, so sorting order alone does not rank the two.
constexpr int doorOrder = 1;
// Above the seated customer's head, where the reaction rises from.
constexpr Vec2 reactionPoint{600, 1760};
// Must stay above the highest furnishing order, which is 13, so that the chair covers the
// furniture behind it.
constexpr int chairOrder = 20;
constexpr int vfxOrder = 50;

std::shared_ptr<engine::Sprite> Picture(engine::Resources* resources, const std::string& path) {
    return resources ? resources->LoadSprite(path) : nullptr;
}

// A null sprite is accepted: the object and its renderer are created all the same, so callers get
// a valid reference even when a picture is missing.
engine::SpriteRenderer& Place(engine::Scene& scene, const std::string& name,
                              engine::GameObject* parent, std::shared_ptr<engine::Sprite> sprite,
                              Vec3 position, int order) {
    auto& object = scene.CreateObject(name, parent);
    object.transform.localPosition = position;
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer.sprite = std::move(sprite);
    renderer.sortingOrder = order;
    return renderer;
}

// Loads up to three pictures, such as UI/Emoji/love_1 to love_3. A missing one is skipped and the
// rest close up, so the set can be shorter than three or empty, and an index need not match the
// number in the file name.
std::vector<std::shared_ptr<engine::Sprite>> Emoji(engine::Resources* resources,
                                                   const std::string& mood) {
    std::vector<std::shared_ptr<engine::Sprite>> set;
    for (int i = 1; i <= 3; ++i)
        if (auto sprite = Picture(resources, "UI/Emoji/" + mood + "_" + std::to_string(i)))
            set.push_back(sprite);
    return set;
}

// The material takes the texture of the set's first picture; with an empty set it has a name but
// no main texture.
std::shared_ptr<engine::Material> Look(const char* name,
                                       const std::vector<std::shared_ptr<engine::Sprite>>& set) {
    auto material = std::make_shared<engine::Material>();
    material->name = name;
    if (!set.empty()) material->mainTexture = set.front()->texture;
    return material;
}

// A short burst of pictures rising from above the customer's head and fading out.
engine::ParticleSystem& Reaction(engine::Scene& scene, engine::GameObject* parent, const char* name,
                                 int count) {
    auto& object = scene.CreateObject(name, parent);
    object.transform.localPosition = World(reactionPoint);
    auto& effect = object.AddComponent<engine::ParticleSystem>();
    effect.looping = false;
    effect.duration = 1.5f;
    effect.emissionRate = 0;
    // The second burst is half the first, rounded down: 10 hearts are followed by 5, and 6 mood
    // pictures by 3. A count of 1 would give no second burst.
    effect.bursts = {{0, count}, {0.35f, count / 2}};
    effect.startLifetimeMin = 1.4f;
    effect.startLifetimeMax = 1.9f;
    effect.startSpeedMin = 1.5f;
    effect.startSpeedMax = 3.0f;
    effect.startSizeMin = 0.7f;
    effect.startSizeMax = 1.1f;
    effect.startRotationMin = -15;
    effect.startRotationMax = 15;
    effect.coneAngle = 40;
    effect.shapeRadius = 0.6f;
    effect.gravity = {0, -0.6f};
    effect.colorOverLifeStart = engine::Color::White();
    // Only the alpha changes over a particle's life, so the pictures fade without a shift in tint.
    effect.colorOverLifeEnd = {1, 1, 1, 0};
    effect.sortingOrder = vfxOrder;
    object.SetActive(false);
    return effect;
}

// Returns null when there are no resources, the file cannot be loaded or its data does not parse
// as WAV. The path is spelled out with folder and extension, unlike the sprite paths.
std::shared_ptr<const engine::AudioClip> DoorBell(engine::Resources* resources) {
    if (!resources) return nullptr;
    const char* path = "Resources/Sounds/door_bell.wav";
    auto bytes = resources->LoadBytes(path);
    if (!bytes) return nullptr;
    auto clip = engine::AudioClip::FromWav(*bytes, "door_bell", path);
    return clip ? std::make_shared<const engine::AudioClip>(std::move(*clip)) : nullptr;
}

}  // namespace

void BuildStudioFloor(GameSceneParts& parts) {
    engine::Scene& scene = *parts.scene;
    // May be null; Picture and DoorBell check for it, so the room is still built, only without art
    // and sound.
    engine::Resources* resources = scene.engine().Find<engine::Resources>();
    engine::GameObject* studio = parts.studio;

    Place(scene, "Background", studio, Picture(resources, "Studio/background"), {0, 0, 0}, 0);

    auto& upgrades = scene.CreateObject("Upgrades", studio);
    for (size_t i = 0; i < furnishings.size(); ++i) {
        const Furnishing& item = furnishings[i];
        std::string resource = item.resource;
        // The rug takes 1 and the others take 2 plus their index: the plant gets 2, the shelf 5
        // and the neon heart 13. Later upgrades therefore draw over earlier ones, except for the
        // rug, which lies under them all.
        int order = i == rugIndex ? 1 : 2 + static_cast<int>(i);
        auto& renderer = Place(scene, resource.substr(resource.rfind('/') + 1), &upgrades,
                               Picture(resources, resource), World(item.centre), order);
        // The store upgrades reveal them as they are bought.
        renderer.gameObject().SetActive(false);
        // Pushed in list order, which the store upgrades rely on to match a piece with its price.
        parts.studioUpgrades.push_back(&renderer.gameObject());
    }

    std::shared_ptr<engine::Sprite> chairSprite = Picture(resources, "Studio/chair");
    if (chairSprite) {
        // The pivot is changed on a copy, so other holders of the loaded sprite keep theirs. With
        // the pivot at the bottom middle, chairFoot is where the chair touches the floor.
        chairSprite = std::make_shared<engine::Sprite>(*chairSprite);
        chairSprite->pivot = {0.5f, 0};
    }
    auto& chair = Place(scene, "Chair", studio, chairSprite, World(chairFoot), chairOrder);
    auto& chairAnimator = chair.gameObject().AddComponent<engine::Animator>();
    chairAnimator.SetOverrideController(CustomerModel::ChairAnimation());

    auto& customers = scene.CreateObject("Customers", studio);
    auto& manager = customers.AddComponent<CharacterManager>();
    auto& model = scene.CreateObject("Model", &customers);
    model.transform.localPosition = World(customerAnchor);
    manager.model = &model;

    // The open doorway over the painted door, shown while a customer passes through it.
    auto& doorway = Place(scene, "DoorOpen", studio, Picture(resources, "Studio/door_open"),
                          World(doorCentre), doorOrder);
    doorway.gameObject().SetActive(false);
    // Sits on the studio and not on the doorway object, which starts inactive. It watches the same
    // Model object that the manager is given.
    auto& door = studio->AddComponent<StudioDoor>();
    door.customers = &model;
    door.open = &doorway.gameObject();
    manager.chairAnimator = &chairAnimator;
    auto& bell = customers.AddComponent<engine::AudioSource>();
    bell.clip = DoorBell(resources);
    manager.characterEnter = &bell;

    manager.loveEmoji = Emoji(resources, "love");
    manager.likeEmoji = Emoji(resources, "like");
    manager.annoyedEmoji = Emoji(resources, "annoyed");
    manager.madEmoji = Emoji(resources, "mad");
    manager.likeMat = Look("likeMat", manager.likeEmoji);
    manager.annoyedMat = Look("annoyedMat", manager.annoyedEmoji);
    manager.madMat = Look("madMat", manager.madEmoji);

    // The hearts take a sprite directly, while the mood effect takes a material and starts with
    // the like one. The annoyed and mad materials stay with the manager.
    auto& hearts = Reaction(scene, studio, "HeartVfx", 10);
    hearts.sprite = manager.loveEmoji.empty() ? nullptr : manager.loveEmoji.front();
    auto& mood = Reaction(scene, studio, "OtherVfx", 6);
    mood.material = manager.likeMat;

    // Set even without a hub, since LinkStudioFloor finds the manager through the parts.
    parts.characterManager = &manager;
    if (parts.hub) {
        parts.hub->characterManager = &manager;
        parts.hub->heartVfx = &hearts;
        parts.hub->otherVfx = &mood;
    }
}

void LinkStudioFloor(GameSceneParts& parts) {
    // Needs both the floor and the skin canvas; if either is missing, drawRef is left as it was.
    if (!parts.characterManager || !parts.drawable) return;
    parts.characterManager->drawRef =
        parts.drawable->gameObject().GetComponent<engine::SpriteRenderer>();
}
