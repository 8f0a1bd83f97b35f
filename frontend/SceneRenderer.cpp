#include "frontend/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/ParticleSystem.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/math/Mathf.h"
#include "engine/ui/ElementOrder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace frontend {

using engine::Vec2;

SDL_Color ToSdlColor(engine::Color color) {
    engine::Color32 c = color.To32();
    return {c.r, c.g, c.b, c.a};
}

namespace {

engine::Color Multiply(engine::Color x, engine::Color y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}

// The texture coordinate of a fraction of a sprite's rectangle.
Vec2 SpriteUv(const engine::Sprite& sprite, Vec2 fraction) {
    const engine::Texture& t = *sprite.texture;
    return {(sprite.rect.x + fraction.x * sprite.rect.width) / static_cast<float>(t.width()),
            (sprite.rect.y + fraction.y * sprite.rect.height) / static_cast<float>(t.height())};
}

// SDL keeps texture rows top first (see TextureCache).
Vec2 SdlUv(Vec2 engineUv) { return {engineUv.x, 1 - engineUv.y}; }

bool HasTexture(const std::shared_ptr<engine::Sprite>& sprite) {
    return sprite && sprite->texture && !sprite->texture->Empty();
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* target, bool takesChangedRegions,
                             SDL_Surface* directTarget)
    : renderer(target), cache(target, takesChangedRegions), painter(target, fonts) {
    if (directTarget && directTarget->format->format == SDL_PIXELFORMAT_ARGB8888)
        blitter.emplace(directTarget);
}

void SceneRenderer::Draw(const engine::Scene* scene, Vec2 screenSize,
                         const AdServices& overlays) {
    screenHeight = screenSize.y;
    currentClip.reset();
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    const engine::Camera* camera = scene ? engine::Camera::Main(*scene) : nullptr;
    SDL_Color background = ToSdlColor(camera ? camera->backgroundColor : engine::Color::Black());
    if (blitter) {
        blitter->SetClip(std::nullopt);
        blitter->Fill({0, 0, screenSize.x, screenSize.y},
                      {background.r, background.g, background.b, 255});
    } else {
        SDL_SetRenderDrawColor(renderer, background.r, background.g, background.b, 255);
        SDL_RenderFillRect(renderer, nullptr);
    }
    // Untextured shapes blend by the renderer's draw mode.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    if (scene) {
        if (camera) DrawWorld(*scene, *camera);
        DrawUi(*scene);
    }
    SetClip(std::nullopt);
    DrawAdOverlays(*this, overlays, screenSize);
    cache.Sweep();
    painter.EndFrame();
}

void SceneRenderer::FillRect(const engine::Rect& r, engine::Color color) {
    FillQuad({Vec2{r.x, r.y}, Vec2{r.xMax(), r.y}, Vec2{r.xMax(), r.yMax()}, Vec2{r.x, r.yMax()}},
             color);
}

void SceneRenderer::FillQuad(const std::array<Vec2, 4>& corners, engine::Color color) {
    Uvs uv{Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}};
    Quad(nullptr, corners, uv, ToSdlColor(color));
}

bool SceneRenderer::DrawText(const std::string& text, int pixelSize, const engine::Rect& box,
                             engine::Color color, int wrapWidth, float degrees) {
    TextRequest request;
    request.runs = {engine::ui::TextRun{text, std::nullopt}};
    request.pixelSize = std::max(1, pixelSize);
    request.wrapWidth = wrapWidth;
    request.horizontalAlign = 1;
    request.baseColor = engine::Color{color.r, color.g, color.b, 1}.To32();
    auto picture = painter.Paint(request);
    if (!picture) return false;
    float hw = static_cast<float>(picture->width) / 2, hh = static_cast<float>(picture->height) / 2;
    Vec2 centre{box.x + box.width / 2, box.y + box.height / 2};
    float r = degrees * engine::mathf::Deg2Rad, cs = std::cos(r), sn = std::sin(r);
    const Vec2 offsets[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    Corners c;
    for (int k = 0; k < 4; ++k)
        c[k] = {centre.x + offsets[k].x * cs - offsets[k].y * sn,
                centre.y + offsets[k].x * sn + offsets[k].y * cs};
    // Upright text lands on whole pixels, so the glyphs are copied one to one, not resampled.
    if (degrees == 0) {
        Vec2 shift{std::round(c[3].x) - c[3].x, std::round(c[3].y) - c[3].y};
        for (Vec2& p : c) p += shift;
    }
    Uvs uv{Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}, Vec2{0, 0}};
    Quad(picture->texture, c, uv, SDL_Color{255, 255, 255, ToSdlColor(color).a});
    return true;
}

void SceneRenderer::DrawWorld(const engine::Scene& scene, const engine::Camera& camera) {
    std::vector<engine::SpriteQuad> sprites =
        engine::SpriteRenderer::Collect(scene, camera.cullingMask);
    std::vector<engine::ParticleSystem*> effects;
    for (auto* effect : scene.FindAll<engine::ParticleSystem>())
        if (effect->isActiveAndEnabled() && effect->particleCount() > 0 &&
            (camera.cullingMask & (1 << effect->gameObject().layer)))
            effects.push_back(effect);

    // Sprites come sorted already; a stable sort by order slots the effects in after the
    // sprites of their order.
    struct Item {
        int order;
        bool effect;
        size_t index;
    };
    std::vector<Item> items;
    items.reserve(sprites.size() + effects.size());
    for (size_t i = 0; i < sprites.size(); ++i)
        items.push_back({sprites[i].sortingOrder, false, i});
    for (size_t i = 0; i < effects.size(); ++i)
        items.push_back({effects[i]->sortingOrder, true, i});
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.order < b.order; });

    for (const Item& item : items) {
        if (item.effect) {
            DrawParticles(*effects[item.index], camera);
            continue;
        }
        const engine::SpriteQuad& quad = sprites[item.index];
        SDL_Texture* texture = cache.Get(quad.texture);
        if (!texture) continue;
        Corners corners;
        Uvs uvs;
        for (int k = 0; k < 4; ++k) {
            corners[k] = camera.WorldToScreenPoint(quad.corners[k]).XY();
            uvs[k] = SdlUv(quad.uvs[k]);
        }
        Quad(texture, corners, uvs, ToSdlColor(quad.color));
    }
}

void SceneRenderer::DrawParticles(const engine::ParticleSystem& effect,
                                  const engine::Camera& camera) {
    std::shared_ptr<engine::Texture> texture;
    Uvs uvs{Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}, Vec2{0, 0}};
    if (effect.material && effect.material->mainTexture) {
        texture = effect.material->mainTexture;
    } else if (HasTexture(effect.sprite)) {
        texture = effect.sprite->texture;
        uvs = {SdlUv(SpriteUv(*effect.sprite, {0, 0})), SdlUv(SpriteUv(*effect.sprite, {1, 0})),
               SdlUv(SpriteUv(*effect.sprite, {1, 1})), SdlUv(SpriteUv(*effect.sprite, {0, 1}))};
    }
    SDL_Texture* sdlTexture = texture ? cache.Get(texture) : nullptr;
    engine::Color tint = effect.material ? effect.material->color : engine::Color::White();
    for (const engine::Particle& p : effect.particles()) {
        Vec2 centre = effect.WorldPosition(p).XY();
        float half = p.size / 2;
        float r = p.rotation * engine::mathf::Deg2Rad, cs = std::cos(r), sn = std::sin(r);
        Corners corners;
        const Vec2 offsets[4] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
        for (int k = 0; k < 4; ++k) {
            Vec2 o = offsets[k];
            Vec2 world{centre.x + o.x * cs - o.y * sn, centre.y + o.x * sn + o.y * cs};
            corners[k] = camera.WorldToScreenPoint({world.x, world.y, 0}).XY();
        }
        Quad(sdlTexture, corners, uvs, ToSdlColor(Multiply(p.color, tint)));
    }
}

void SceneRenderer::DrawUi(const engine::Scene& scene) {
    engine::ui::ElementOrder::Visit(scene, [this](const engine::ui::UiElement& element) {
        if (!(element.color.a > 0)) return;
        SetClip(element.clip);
        if (auto* image = dynamic_cast<const engine::ui::Image*>(element.graphic))
            DrawImage(element, *image);
        else if (auto* label = dynamic_cast<const engine::ui::Label*>(element.graphic))
            DrawLabel(element, *label);
    });
}

void SceneRenderer::DrawImage(const engine::ui::UiElement& element,
                              const engine::ui::Image& image) {
    using engine::ui::ImageType;
    const auto& toScreen = element.placement.toScreen;
    SDL_Color color = ToSdlColor(element.color);
    bool textured = HasTexture(image.sprite);
    SDL_Texture* texture = textured ? cache.Get(image.sprite->texture) : nullptr;
    if (textured && !texture) return;
    engine::Rect rect = image.DrawRect(element.placement.rect);

    if (image.type == ImageType::Sliced && textured) {
        engine::ui::NineSlice s = image.Slices(rect);
        float tw = static_cast<float>(image.sprite->texture->width());
        float th = static_cast<float>(image.sprite->texture->height());
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                if (!(s.x[i + 1] > s.x[i]) || !(s.y[j + 1] > s.y[j])) continue;
                Corners c{toScreen.Apply({s.x[i], s.y[j]}), toScreen.Apply({s.x[i + 1], s.y[j]}),
                          toScreen.Apply({s.x[i + 1], s.y[j + 1]}),
                          toScreen.Apply({s.x[i], s.y[j + 1]})};
                Uvs uv{SdlUv({s.u[i] / tw, s.v[j] / th}), SdlUv({s.u[i + 1] / tw, s.v[j] / th}),
                       SdlUv({s.u[i + 1] / tw, s.v[j + 1] / th}),
                       SdlUv({s.u[i] / tw, s.v[j + 1] / th})};
                Quad(texture, c, uv, color);
            }
        return;
    }

    auto at = [&](Vec2 f) {
        return toScreen.Apply({rect.x + f.x * rect.width, rect.y + f.y * rect.height});
    };
    auto uvAt = [&](Vec2 f) { return textured ? SdlUv(SpriteUv(*image.sprite, f)) : f; };
    if (image.type == ImageType::Filled) {
        std::vector<Vec2> fan = image.FillFan();
        if (fan.size() < 3) return;
        vertices.clear();
        indices.clear();
        for (Vec2 f : fan) {
            Vec2 uv = uvAt(f);
            vertices.push_back({ToSdl(at(f)), color, SDL_FPoint{uv.x, uv.y}});
        }
        for (int k = 1; k + 1 < static_cast<int>(fan.size()); ++k) {
            indices.push_back(0);
            indices.push_back(k);
            indices.push_back(k + 1);
        }
        Triangles(texture, color);
        return;
    }
    Corners c{at({0, 0}), at({1, 0}), at({1, 1}), at({0, 1})};
    Uvs uv{uvAt({0, 0}), uvAt({1, 0}), uvAt({1, 1}), uvAt({0, 1})};
    Quad(texture, c, uv, color);
}

void SceneRenderer::DrawLabel(const engine::ui::UiElement& element,
                              const engine::ui::Label& label) {
    const auto& m = element.placement.toScreen;
    float scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    if (!(scale > 0)) return;
    const engine::Rect& rect = element.placement.rect;
    auto picture = painter.Paint(TextRequest::FromLabel(label, scale, rect.width, element.color));
    if (!picture) return;
    float w = picture->width / scale, h = picture->height / scale;
    int column = static_cast<int>(label.alignment) % 3, row = static_cast<int>(label.alignment) / 3;
    float x = rect.x + (rect.width - w) * static_cast<float>(column) / 2;
    float y = row == 0 ? rect.yMax() - h : (row == 1 ? rect.y + (rect.height - h) / 2 : rect.y);
    Corners c{m.Apply({x, y}), m.Apply({x + w, y}), m.Apply({x + w, y + h}), m.Apply({x, y + h})};
    // Upright text lands on whole pixels, so the glyphs are copied one to one, not resampled.
    if (m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0) {
        Vec2 shift{std::round(c[3].x) - c[3].x, std::round(c[3].y) - c[3].y};
        for (Vec2& p : c) p += shift;
    }
    // Text pictures are SDL's way up: row 0 at the top.
    Uvs uv{Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}, Vec2{0, 0}};
    Uint8 alpha = ToSdlColor(element.color).a;
    Quad(picture->texture, c, uv, SDL_Color{255, 255, 255, alpha});
}

void SceneRenderer::SetClip(const std::optional<engine::Rect>& clip) {
    std::optional<SDL_Rect> wanted;
    if (clip) {
        int x0 = static_cast<int>(std::floor(clip->x));
        int x1 = static_cast<int>(std::ceil(clip->xMax()));
        int top = static_cast<int>(std::floor(screenHeight - clip->yMax()));
        int bottom = static_cast<int>(std::ceil(screenHeight - clip->y));
        // SDL takes an empty clip rectangle as no clip at all; one pixel off screen hides all.
        if (x1 <= x0 || bottom <= top)
            wanted = SDL_Rect{-2, -2, 1, 1};
        else
            wanted = SDL_Rect{x0, top, x1 - x0, bottom - top};
    }
    bool same = wanted.has_value() == currentClip.has_value() &&
                (!wanted || SDL_RectEquals(&*wanted, &*currentClip));
    if (same) return;
    currentClip = wanted;
    SDL_RenderSetClipRect(renderer, wanted ? &*wanted : nullptr);
    if (blitter) blitter->SetClip(wanted);
}

void SceneRenderer::Quad(SDL_Texture* texture, const Corners& corners, const Uvs& uvs,
                         SDL_Color color) {
    if (color.a == 0) return;
    std::array<SDL_FPoint, 4> p;
    for (int k = 0; k < 4; ++k) p[k] = ToSdl(corners[k]);
    if (CopyUpright(texture, p, uvs, color)) return;
    vertices.clear();
    indices.assign({0, 1, 2, 0, 2, 3});
    for (int k = 0; k < 4; ++k)
        vertices.push_back({ToSdl(corners[k]), color, SDL_FPoint{uvs[k].x, uvs[k].y}});
    Triangles(texture, color);
}

bool SceneRenderer::CopyUpright(SDL_Texture* texture, const std::array<SDL_FPoint, 4>& p,
                                const Uvs& uvs, SDL_Color color) {
    bool upright = (p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x) ||
                   (p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y);
    if (!upright) return false;
    // The corner nearest SDL's origin and the one opposite it.
    int lo = 0, hi = 0;
    for (int k = 1; k < 4; ++k) {
        if (p[k].x <= p[lo].x && p[k].y <= p[lo].y) lo = k;
        if (p[k].x >= p[hi].x && p[k].y >= p[hi].y) hi = k;
    }
    SDL_FRect to{p[lo].x, p[lo].y, p[hi].x - p[lo].x, p[hi].y - p[lo].y};
    if (!(to.w > 0) || !(to.h > 0)) return true;
    if (!texture && blitter) {
        // What SDL still holds goes first, so the picture keeps the drawing order.
        SDL_RenderFlush(renderer);
        blitter->Fill(to, color);
        return true;
    }
    if (!texture) {
        SDL_SetRenderDrawBlendMode(renderer,
                                   color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(renderer, &to);
        return true;
    }
    // The texture must run along the same sides: the corner beside lo along x has hi's u.
    Vec2 a = uvs[lo], b = uvs[hi];
    for (int k = 0; k < 4; ++k) {
        if (k == lo || k == hi) continue;
        bool besideAlongX = p[k].y == p[lo].y;
        Vec2 want = besideAlongX ? Vec2{b.x, a.y} : Vec2{a.x, b.y};
        if (std::fabs(uvs[k].x - want.x) > 1e-6f || std::fabs(uvs[k].y - want.y) > 1e-6f)
            return false;
    }
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    int x0 = static_cast<int>(std::lround(std::min(a.x, b.x) * tw));
    int x1 = static_cast<int>(std::lround(std::max(a.x, b.x) * tw));
    int y0 = static_cast<int>(std::lround(std::min(a.y, b.y) * th));
    int y1 = static_cast<int>(std::lround(std::max(a.y, b.y) * th));
    if (x1 <= x0 || y1 <= y0) return true;
    SDL_Rect from{x0, y0, x1 - x0, y1 - y0};
    int flip = (a.x > b.x ? SDL_FLIP_HORIZONTAL : 0) | (a.y > b.y ? SDL_FLIP_VERTICAL : 0);
    if (blitter) {
        SDL_RenderFlush(renderer);
        if (blitter->Copy(texture, from, to, color, a.x > b.x, a.y > b.y)) return true;
    }
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    if (flip == 0)
        SDL_RenderCopyF(renderer, texture, &from, &to);
    else
        SDL_RenderCopyExF(renderer, texture, &from, &to, 0, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
    return true;
}

void SceneRenderer::Triangles(SDL_Texture* texture, SDL_Color color) {
    if (color.a == 0) return;
    if (texture) {
        // Copies may have left a colour on the texture; triangles take theirs per vertex.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    } else {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }
    SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
}

}  // namespace frontend
