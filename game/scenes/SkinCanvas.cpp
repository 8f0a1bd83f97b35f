#include "game/scenes/SkinCanvas.h"

#include <memory>
#include <utility>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "game/base/GameEvents.h"
#include "game/content/Character.h"
#include "game/drawing/Drawable.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// The layers match the reference tattoos.
constexpr int LayerSize = 512;
// The studio camera shows 24.36 world units of height; the band from 37 % to 85 % of it is
// 48 % of that, centred 11 % of the height above the middle.
constexpr float ViewHeight = 24.36f;
constexpr float PatchSide = 0.48f * ViewHeight;
constexpr float PatchCentreY = 0.11f * ViewHeight;
constexpr float LayerPixelsPerUnit = LayerSize / PatchSide;
// Pictures loaded through Resources come at 100 pixels per unit.
constexpr float LoadedPictureScale = 100.0f / LayerPixelsPerUnit;
// The gun model (240 x 600) with its needle tip at (120, 4); about a fifth of the screen tall.
constexpr float GunPixelsPerUnit = 140.0f;
// The tip marker at scale 1 is the dab of pen width 8: 16 layer pixels across.
constexpr float MarkerPixelsPerUnit = 128.0f / (16.0f / LayerPixelsPerUnit);
constexpr int SortingBase = 500;
// The body part beyond the patch: two pictures drawn a texel to a screen pixel at the
// reference size (100 pixels per unit, as every picture loads), tucked this far under the
// patch's top and bottom edges so that no seam shows between them and it.
constexpr float BodyTuck = 0.2f;

std::shared_ptr<engine::Texture> Layer(const char* name) {
    auto texture = std::make_shared<engine::Texture>(LayerSize, LayerSize);
    texture->SetName(name);
    return texture;
}

std::shared_ptr<engine::Sprite> LayerSprite(std::shared_ptr<engine::Texture> texture) {
    return std::make_shared<engine::Sprite>(
        engine::Sprite::FromTexture(std::move(texture), {0.5f, 0.5f}, LayerPixelsPerUnit));
}

// A picture from the art at its own pivot and size; none (logged by Resources) when missing.
std::shared_ptr<engine::Sprite> Picture(engine::Resources* resources, const char* path,
                                        Vec2 pivot, float pixelsPerUnit) {
    if (!resources) return nullptr;
    std::shared_ptr<engine::Sprite> loaded = resources->LoadSprite(path);
    if (!loaded) return nullptr;
    auto sprite = std::make_shared<engine::Sprite>(*loaded);
    sprite->pivot = pivot;
    sprite->pixelsPerUnit = pixelsPerUnit;
    return sprite;
}

engine::SpriteRenderer& Renderer(engine::Scene& scene, const char* name, engine::GameObject* parent,
                                 int order) {
    auto& object = scene.CreateObject(name, parent);
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer.sortingOrder = SortingBase + order;
    return renderer;
}

std::shared_ptr<const engine::AudioClip> Buzz(engine::Resources* resources) {
    if (!resources) return nullptr;
    auto bytes = resources->LoadBytes("Resources/Sounds/gun_buzz.wav");
    if (!bytes) return nullptr;
    auto clip = engine::AudioClip::FromWav(*bytes, "gun_buzz", "Resources/Sounds/gun_buzz.wav");
    return clip ? std::make_shared<const engine::AudioClip>(std::move(*clip)) : nullptr;
}

// The run of columns [first, last) about the middle of the picture in which every pixel is
// opaque; empty when the middle column itself is not.
std::pair<int, int> OpaqueMiddle(const engine::Texture& picture) {
    const int width = picture.width(), height = picture.height(), middle = width / 2;
    int first = 0, last = width;
    for (int y = 0; y < height; ++y) {
        const engine::Color32* row = picture.Data32() + static_cast<size_t>(y) * width;
        if (row[middle].a != 255) return {middle, middle};
        int left = middle, right = middle + 1;
        while (left > first && row[left - 1].a == 255) --left;
        while (right < last && row[right].a == 255) ++right;
        first = left;
        last = right;
    }
    return {first, last};
}

// One picture of the body beyond the patch, hung from its centre on the patch's edge and shown
// as three sprites side by side: the opaque middle and what lies left and right of it. The
// renderer leaves out what an opaque picture covers, so while the needle works the seated
// customer behind the middle (who flinches, and so changes every frame) is not drawn again
// under a body part that hides them.
struct BodyPiece {
    engine::SpriteRenderer* parts[3] = {};
    float pivotY = 0;

    void Show(const std::shared_ptr<engine::Sprite>& loaded) {
        const engine::Texture* picture = loaded ? loaded->texture.get() : nullptr;
        if (!picture || picture->width() <= 0 || picture->height() <= 0) {
            for (engine::SpriteRenderer* part : parts)
                if (part) part->sprite = nullptr;
            return;
        }
        auto [first, last] = OpaqueMiddle(*picture);
        const int width = picture->width();
        const int edges[4] = {0, first, last, width};
        for (int i = 0; i < 3; ++i) {
            if (!parts[i]) continue;
            if (edges[i + 1] <= edges[i]) {
                parts[i]->sprite = nullptr;
                continue;
            }
            auto sprite = std::make_shared<engine::Sprite>(engine::Sprite::FromTexture(
                loaded->texture, {0, pivotY}, 100.0f));
            sprite->rect = {edges[i], 0, edges[i + 1] - edges[i], picture->height()};
            sprite->pivot.x = (0.5f * static_cast<float>(width) - static_cast<float>(edges[i])) /
                              static_cast<float>(sprite->rect.width);
            parts[i]->sprite = std::move(sprite);
        }
    }
};

// Lays the seated customer's own skin under the drawing: the picture of the body part their
// tattoo goes on (the area the finished drawing is worn on as they leave), in their tone and
// with its shading. Only the picture under the layers changes; the layers, the mask and the
// patch's place stay, so what is drawn scores the same on any skin.
class CustomerSkin : public engine::Component {
public:
    engine::SpriteRenderer* patch = nullptr;
    BodyPiece above, below;

protected:
    void Start() override {
        GameEvents::Receive<GameEvents::CharacterSelected>().Subscribe(
            *this, [this](const GameEvents::CharacterSelected& e) { Show(e.character); });
    }

private:
    void Show(const Character* customer) {
        // The rest of the body part; a customer without these pictures shows the patch
        // alone rather than another customer's arm.
        const Character::BodyAround* body = customer ? customer->TattooBodyAround() : nullptr;
        above.Show(body ? body->above : nullptr);
        below.Show(body ? body->below : nullptr);
        engine::SpriteRenderer* area = customer ? customer->TattooRenderer() : nullptr;
        if (!patch || !area || !area->sprite || !area->sprite->texture) return;
        // The area's picture at the patch's own pivot and scale; a picture of another size
        // than the layers would not line up with them, and the patch keeps what it shows.
        if (area->sprite->texture->width() != LayerSize ||
            area->sprite->texture->height() != LayerSize)
            return;
        auto sprite = std::make_shared<engine::Sprite>(*area->sprite);
        sprite->pivot = {0.5f, 0.5f};
        sprite->pixelsPerUnit = 100.0f;
        patch->sprite = std::move(sprite);
    }
};

// The gun: its model, the tip marker where it paints, and the hold bar under it.
void BuildGun(GameSceneParts& parts, Penwork::Drawable& drawable, engine::Resources* resources) {
    engine::Scene& scene = *parts.scene;
    auto& brush = scene.CreateObject("Brush", parts.studio);
    brush.layer = engine::LayerMask::Gun;
    brush.transform.localPosition = {0, PatchCentreY, -5};

    auto& model = Renderer(scene, "GunModel", &brush, 20);
    model.gameObject().layer = engine::LayerMask::Gun;
    model.sprite = Picture(resources, "Guns/Models/TG_01", {0.5f, 4.0f / 600.0f},
                           GunPixelsPerUnit);

    auto& marker = Renderer(scene, "BrushLocation", &brush, 21);
    marker.gameObject().layer = engine::LayerMask::Gun;
    marker.sprite = Picture(resources, "UI/Tools/swatch", {0.5f, 0.5f}, MarkerPixelsPerUnit);

    auto& hold = scene.CreateObject("HoldBar", &brush);
    hold.layer = engine::LayerMask::Gun;
    // The bar hangs a little under its frame, between the needle and the finger.
    auto& back = Renderer(scene, "Back", &hold, 22);
    back.sprite = Picture(resources, "UI/Tools/hold_bar_back", {0.5f, 1.0f}, 150.0f);
    back.transform().localPosition = {0, -0.1f, 0};
    auto& fill = Renderer(scene, "Fill", &hold, 23);
    // Pivot on the left edge, so the bar grows rightward with its horizontal scale.
    fill.sprite = Picture(resources, "UI/Tools/hold_bar_fill", {0.0f, 1.0f}, 150.0f);
    fill.transform().localPosition = {-100.0f / 150.0f, -0.1f, 0};
    hold.SetActive(false);

    drawable.brush = &brush;
    drawable.gunModelHolder = &model;
    drawable.brushLocation = &marker;
    drawable.holdTrans = &hold;
    drawable.waitHold = &fill.gameObject();
    parts.gunBrush = &brush;
    brush.SetActive(false);
}

}  // namespace

void BuildSkinCanvas(GameSceneParts& parts) {
    engine::Scene& scene = *parts.scene;
    engine::Resources* resources = scene.engine().Find<engine::Resources>();

    auto& root = scene.CreateObject("SkinCanvas", parts.studio);
    root.transform.localPosition = {0, PatchCentreY, 0};
    root.layer = engine::LayerMask::Skin;
    // The canvas's own scale must stay 1: the gun's working point is divided by it.
    auto& skin = root.AddComponent<engine::BoxCollider2D>();
    skin.size = {PatchSide, PatchSide};

    auto& patch = Renderer(scene, "SkinPatch", &root, 0);
    patch.transform().localScale = {LoadedPictureScale, LoadedPictureScale, 1};
    patch.sprite = Picture(resources, "Characters/mia/area_forearm", {0.5f, 0.5f}, 100.0f);
    // The studio root stays active while the canvas waits hidden, so the skin is ready when
    // the drawing screen opens.
    auto& customerSkin = parts.studio->AddComponent<CustomerSkin>();
    customerSkin.patch = &patch;
    // The body part goes on beyond the patch, against the studio, a little in shade and with a
    // stencil line along the patch's edge (both in its pictures), so that the square that can
    // be painted reads as a part of a person. The patch is opaque and drawn over it, so a
    // stroke's changed pixels never have it redrawn. It waits empty for the first customer:
    // nobody draws before someone sits down.
    auto& above = scene.CreateObject("BodyAbove", &root);
    above.transform.localPosition = {0, PatchSide / 2 - BodyTuck, 0};
    auto& below = scene.CreateObject("BodyBelow", &root);
    below.transform.localPosition = {0, -PatchSide / 2 + BodyTuck, 0};
    const char* sides[3] = {"Left", "Middle", "Right"};
    for (int i = 0; i < 3; ++i) {
        customerSkin.above.parts[i] = &Renderer(scene, sides[i], &above, -1);
        customerSkin.below.parts[i] = &Renderer(scene, sides[i], &below, -1);
    }
    customerSkin.above.pivotY = 0;
    customerSkin.below.pivotY = 1;

    // The committed drawing is the canvas's own sprite: what the scorer reads.
    auto& committed = root.AddComponent<engine::SpriteRenderer>();
    committed.sortingOrder = SortingBase + 1;
    auto layer1 = Layer("layer1");
    committed.sprite = LayerSprite(layer1);
    auto layer2 = Layer("layer2");
    auto& stroke = Renderer(scene, "StrokeLayer", &root, 2);
    stroke.sprite = LayerSprite(layer2);

    auto& outline = Renderer(scene, "Outline", &root, 3);
    outline.transform().localScale = {LoadedPictureScale, LoadedPictureScale, 1};
    outline.color = engine::Color(1, 1, 1, 0.22f);

    auto& buzz = root.AddComponent<engine::AudioSource>();
    buzz.clip = Buzz(resources);
    buzz.SetLoop(true);

    auto& drawable = root.AddComponent<Penwork::Drawable>();
    drawable.layer1 = layer1;
    drawable.layer2 = layer2;
    drawable.maskLayer = Layer("maskLayer");
    drawable.uiCamera = parts.camera;
    BuildGun(parts, drawable, resources);

    parts.drawable = &drawable;
    parts.skinPatch = &patch;
    parts.outline = &outline;
    parts.maskLayer = drawable.maskLayer.get();
    parts.skinPatchRect = {-PatchSide / 2, PatchCentreY - PatchSide / 2, PatchSide, PatchSide};
    parts.skinCameraPosition = {0, 0, -10};
    parts.skinCameraSize = ViewHeight / 2;
}
