/*
 * Turns a scene into a list of draw commands and then draws the parts of the target that differ
 * from the frame before. Record walks the world, the UI and the ad overlays; their drawing methods
 * come down to Quad or Triangles, which hand commands in SDL's pixels, top row first, to Push.
 * Damage compares that list with the last frame's and names the areas to redraw, and Replay draws
 * the commands there and keeps the list as the new last frame. Replay needs a Record that found a
 * change just before it. With a blitter, pixels are written straight into the target's surface and
 * small areas can be redrawn; without one, a change redraws the whole screen.
 */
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
#include "engine/ui/TextMesh.h"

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
    // The texture is used unchecked, so callers ask HasTexture first. A sprite 20 wide at x = 10
    // in a texture 100 wide gives u = (10 + 0.5 * 20) / 100 = 0.2 for the fraction 0.5.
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
    // The blitter exists only for a surface in this one pixel format. In any other case `blitter`
    // stays empty, and each later test of it falls back to SDL's own drawing and whole redraws.
    if (directTarget && directTarget->format->format == SDL_PIXELFORMAT_ARGB8888)
        blitter.emplace(directTarget);
}

namespace {

// Negative sizes count as empty too. Uncovered and CutHoles rely on this, since they work out
// leftover sizes by subtraction and may go below zero.
bool Empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

// When either input is empty, `out` keeps its old value, so a caller that reads it after a false
// result must have set it beforehand, as Push does with `covers`. BlendFillPair passes the same
// rectangle as `b` and `out`.
bool Intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) {
    if (Empty(a) || Empty(b)) return false;
    return SDL_IntersectRect(&a, &b, &out) == SDL_TRUE;
}

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// Sharing an edge is enough: {0, 0, 10, 10} and {10, 0, 5, 10} have no pixel in common but touch,
// because 10 <= 10. Damage joins such neighbours into one area.
bool Touch(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

// Whole pixels holding the points, with a pixel's margin for the rasteriser's rounding.
SDL_Rect Around(float x0, float y0, float x1, float y1) {
    // For x from 10.2 to 20.5 the left edge is 10 - 1 = 9 and the right edge 21 + 1 = 22, which
    // makes a width of 13.
    int l = static_cast<int>(std::floor(x0)) - 1, t = static_cast<int>(std::floor(y0)) - 1;
    int r = static_cast<int>(std::ceil(x1)) + 1, b = static_cast<int>(std::ceil(y1)) + 1;
    return {l, t, r - l, b - t};
}

// Cuts off the part of `r` that a cover spans from side to side, cover after cover until none
// does; false when nothing is left. Pixels a later opaque copy or fill writes whole do not need
// drawing first.
bool Uncovered(SDL_Rect& r, const std::vector<SDL_Rect>& covers) {
    // One cut can make another cover span a side, hence the repeated passes. Take {0, 0, 100, 100}
    // with the covers {0, 40, 50, 60} and {0, 0, 100, 40}: the first spans nothing at first, the
    // second cuts the rectangle to {0, 40, 100, 60}, and on the next pass the first spans its
    // height and leaves {50, 40, 50, 60}.
    bool cut = true;
    while (cut && !Empty(r)) {
        cut = false;
        for (const SDL_Rect& c : covers) {
            const bool acrossX = c.x <= r.x && c.x + c.w >= r.x + r.w;
            const bool acrossY = c.y <= r.y && c.y + c.h >= r.y + r.h;
            const int top = r.y, bottom = r.y + r.h, left = r.x, right = r.x + r.w;
            // The strict comparison asks for a real overlap. A cover that only met the edge would
            // cut nothing yet set `cut` again, and the loop would never end. A cover that crosses
            // the middle matches none of the four cases and is left to CutHoles.
            if (acrossX && c.y <= top && c.y + c.h > top) {
                r.y = c.y + c.h;
                r.h = bottom - r.y;
            } else if (acrossX && c.y < bottom && c.y + c.h >= bottom) {
                r.h = c.y - r.y;
            } else if (acrossY && c.x <= left && c.x + c.w > left) {
                r.x = c.x + c.w;
                r.w = right - r.x;
            } else if (acrossY && c.x < right && c.x + c.w >= right) {
                r.w = c.x - r.x;
            } else {
                continue;
            }
            cut = true;
            // A cover reaching past the far edge makes the remaining size negative, and the tests
            // above must not go on with such a rectangle.
            if (Empty(r)) break;
        }
    }
    return !Empty(r);
}

// The parts of `r` outside the covers that make a large hole in it, added to `out`: each such
// cover splits a part into the strips above and below it and the pieces left and right of
// it. Small holes are drawn over; a few parts at most keep the clipping cheap.
void CutHoles(const SDL_Rect& r, const std::vector<SDL_Rect>& covers, std::vector<SDL_Rect>& out) {
    constexpr size_t MostParts = 8;
    constexpr int64_t SmallestHole = 64 * 64;
    // `out` already holds the pieces of other commands. Only the entries from here on belong to
    // `r`, and only they are split and counted against MostParts.
    const size_t start = out.size();
    out.push_back(r);
    for (const SDL_Rect& c : covers) {
        size_t i = start;
        while (i < out.size()) {
            SDL_Rect p = out[i], hole;
            // A split puts up to four parts in the place of one, so the count grows by three at
            // most: with 5 parts a split is still allowed (5 + 3 = 8), with 6 it is not. The area
            // is computed in 64 bits so that large rectangles cannot overflow it.
            if (out.size() - start + 3 > MostParts || !Intersect(p, c, hole) ||
                int64_t{hole.w} * hole.h < SmallestHole) {
                ++i;
                continue;
            }
            // Strips above and below take the full width, the side pieces only the hole's height,
            // so no two overlap. A hole {20, 30, 64, 64} in {0, 0, 100, 100} leaves {0, 0, 100,
            // 30}, {0, 94, 100, 6}, {0, 30, 20, 64} and {84, 30, 16, 64}.
            const SDL_Rect rest[4] = {
                {p.x, p.y, p.w, hole.y - p.y},
                {p.x, hole.y + hole.h, p.w, p.y + p.h - hole.y - hole.h},
                {p.x, hole.y, hole.x - p.x, hole.h},
                {hole.x + hole.w, hole.y, p.x + p.w - hole.x - hole.w, hole.h}};
            // When the hole fills the whole part nothing is inserted, and `i` then already points
            // at the next part.
            out.erase(out.begin() + static_cast<long>(i));
            // The parts that take its place lie outside this cover: go on after them.
            for (const SDL_Rect& part : rest)
                if (!Empty(part)) out.insert(out.begin() + static_cast<long>(i++), part);
        }
    }
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// How Quad splits a rectangle into two triangles.
constexpr std::array<int, 6> QuadIndices{0, 1, 2, 0, 2, 3};

bool SameColor(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

// Clearing a vector keeps its memory, and Record and Replay swap `frame` with `last`, so the two
// frames' buffers are used again in turn. The size is not reset here; Record sets it.
void SceneRenderer::Frame::Clear() {
    commands.clear();
    vertices.clear();
    indices.clear();
}

// False means that nothing changed and the target was not touched.
bool SceneRenderer::Draw(const engine::Scene* scene, Vec2 screenSize,
                         const AdServices& overlays) {
    if (!Record(scene, screenSize, overlays)) return false;
    Replay();
    return true;
}

bool SceneRenderer::Record(const engine::Scene* scene, Vec2 screenSize,
                           const AdServices& overlays) {
    frame.Clear();
    drawn = 0;
    frame.size = screenSize;
    screenHeight = screenSize.y;
    currentClip.reset();
    cache.BeginFrame();
    const engine::Camera* camera = scene ? engine::Camera::Main(*scene) : nullptr;
    // Without a scene or a main camera the screen is cleared to black.
    SDL_Color background = ToSdlColor(camera ? camera->backgroundColor : engine::Color::Black());
    // The clear is an ordinary command, the first of the frame, so it is compared, clipped and
    // culled like the others. Its alpha is forced to 255: a camera background with some
    // transparency must still overwrite what the target held before.
    Command clear;
    clear.to = {0, 0, screenSize.x, screenSize.y};
    clear.color = {background.r, background.g, background.b, 255};
    Push(clear);
    if (scene) {
        if (camera) DrawWorld(*scene, *camera);
        DrawUi(*scene);
    }
    // DrawUi leaves the clip of its last element behind, and the overlays must not be cut by it.
    SetClip(std::nullopt);
    DrawAdOverlays(*this, overlays, screenSize);
    // Sweep and EndFrame come after the overlays, when the last picture of this frame has been
    // asked for.
    cache.Sweep();
    painter.EndFrame();
    recorded = true;
    if (invalid || !blitter) {
        // A target that does not keep its pixels is drawn whole whenever anything changed.
        std::vector<SDL_Rect> areas;
        // After Invalidate the comparison is not even made, since the target may no longer hold
        // what `last` describes.
        bool changed = invalid || Damage(areas);
        damage.clear();
        if (changed)
            damage.push_back({0, 0, static_cast<int>(std::ceil(screenSize.x)),
                              static_cast<int>(std::ceil(screenSize.y))});
    } else {
        Damage(damage);
    }
    if (damage.empty()) {
        // Nothing to draw: the frame is the last one, whose pictures' stamps it keeps.
        std::swap(last, frame);
        // A Replay called now returns at once. `frame` holds the older list after the swap, which
        // the next Record clears.
        recorded = false;
    }
    return !damage.empty();
}

// Draws the recorded commands into each damaged area in two passes: from front to back to find
// what later opaque pictures hide, then from back to front to draw what is left.
void SceneRenderer::Replay() {
    if (!recorded) return;
    SDL_Rect screen{0, 0, static_cast<int>(std::ceil(frame.size.x)),
                    static_cast<int>(std::ceil(frame.size.y))};
    size_t n = frame.commands.size();
    std::vector<char> skip(n);
    std::vector<SDL_Rect> reaches(n);
    std::vector<SDL_Rect> covers;
    // Each command's part of `pieces`: what is left of its reach once the covers are cut out.
    std::vector<std::pair<uint32_t, uint32_t>> parts(n);
    std::vector<SDL_Rect> pieces;
    std::vector<size_t> runs(n, 1);
    auto blendsFill = [this](const Command& c) {
        return blitter && c.kind == Command::Kind::Fill && c.color.a < 255;
    };
    // Finds the stacks of layers once, before the areas are looked at. Only the first command of a
    // run holds its length; the others keep 1. Without a blitter the loop does not run and each
    // command stands alone.
    for (size_t k = 0; blitter && k < n; k += runs[k]) runs[k] = LayerRun(k);
    for (const SDL_Rect& area : damage) {
        // Back to front: what a later opaque rectangle covers whole is not drawn at all, what
        // one covers across a whole side is cut off (the clear under a background that leaves
        // a strip of the screen, a panel under a full-width bar), and a large hole one makes
        // inside it is drawn round (the background under the drawing's skin, a panel's
        // border under its middle).
        covers.clear();
        pieces.clear();
        // Counts down from n - 1 to 0; testing before the decrement keeps the unsigned index from
        // wrapping when there are no commands.
        for (size_t k = n; k-- > 0;) {
            const Command& c = frame.commands[k];
            SDL_Rect& reach = reaches[k];
            skip[k] = !Intersect(c.bounds, area, reach);
            for (size_t j = 0; !skip[k] && j < covers.size(); ++j)
                skip[k] = Contains(covers[j], reach);
            if (!skip[k]) skip[k] = !Uncovered(reach, covers);
            if (!skip[k]) {
                // `pieces` is shared by all the commands of this area and may move as it grows, so
                // each command remembers positions in it, not pointers.
                parts[k].first = static_cast<uint32_t>(pieces.size());
                CutHoles(reach, covers, pieces);
                parts[k].second = static_cast<uint32_t>(pieces.size());
            }
            SDL_Rect covered;
            // Added after the command's own tests, so that it cannot hide itself. Only commands
            // below it, which this loop reaches later, are tested against it. Push leaves `covers`
            // empty without a blitter, and then nothing is culled.
            if (!skip[k] && Intersect(c.covers, area, covered)) covers.push_back(covered);
        }
        for (size_t k = 0; k < n; ++k) {
            // When the bottom picture of a layer run is skipped, its layers are not lost: the loop
            // comes to them one by one, and each is drawn as a single command if it is not skipped
            // itself.
            if (skip[k]) continue;
            const SDL_Rect& reach = reaches[k];
            const auto [first, end] = parts[k];
            // Layers over an opaque picture are drawn with it where it is drawn; what they
            // would draw elsewhere a later opaque picture covers.
            if (const size_t layers = runs[k]; layers > 1) {
                for (uint32_t i = first; i < end; ++i) {
                    ExecuteLayers(k, layers, pieces[i]);
                    // Counts the pixels asked for, not those that came out different. A whole run
                    // counts its area once, whatever the number of layers.
                    drawn += static_cast<uint64_t>(pieces[i].w) * static_cast<uint64_t>(pieces[i].h);
                }
                // The loop's own step adds the last one, so the next command is the first after
                // the run.
                k += layers - 1;
                continue;
            }
            // Translucent fills one after the other (a tint and a shade over the screen) go over
            // the pixels they share in one pass, each pixel taking both in order; the pixels only
            // one of them covers take that one.
            if (k + 1 < n && !skip[k + 1] && runs[k + 1] == 1 && blendsFill(frame.commands[k]) &&
                blendsFill(frame.commands[k + 1])) {
                // Exactly two fills are joined. Of three translucent fills in a row, the first two
                // go together and the third is drawn in the next round.
                BlendFillPair(k, pieces, parts[k], parts[k + 1], screen);
                for (const auto& [from, to] : {parts[k], parts[k + 1]})
                    for (uint32_t j = from; j < to; ++j)
                        drawn += static_cast<uint64_t>(pieces[j].w) * static_cast<uint64_t>(pieces[j].h);
                ++k;
                continue;
            }
            // Drawn whole, a command needs no clip of its own beyond the one it carries.
            if (end == first + 1 && SameRect(pieces[first], reach) && SameRect(area, screen) &&
                Contains(reach, frame.commands[k].bounds)) {
                // Reached only when nothing was cut away: a single piece, equal to the reach, in
                // an area that is the whole screen. Passing no area leaves out clip changes that
                // would have no effect.
                Execute(frame.commands[k], nullptr);
                drawn += static_cast<uint64_t>(reach.w) * static_cast<uint64_t>(reach.h);
                continue;
            }
            for (uint32_t i = first; i < end; ++i) {
                Execute(frame.commands[k], &pieces[i]);
                drawn += static_cast<uint64_t>(pieces[i].w) * static_cast<uint64_t>(pieces[i].h);
            }
        }
    }
    // The last piece's clip would otherwise stay on the renderer and cut whatever is drawn on it
    // next.
    ApplyClip(std::nullopt);
    if (blitter) blitter->EndFrame();
    // What was just drawn becomes the frame that the next Damage compares with. Leaving out the
    // swap would compare with pixels that are no longer on the target.
    std::swap(last, frame);
    invalid = false;
    recorded = false;
}

// Draws command `k` and the one after it, both translucent fills, as one pass over non-overlapping
// rectangles. `first` and `second` are their ranges in `pieces`.
void SceneRenderer::BlendFillPair(size_t k, const std::vector<SDL_Rect>& pieces,
                                  std::pair<uint32_t, uint32_t> first,
                                  std::pair<uint32_t, uint32_t> second, const SDL_Rect& screen) {
    // The pixels each fill writes: its pieces within its rectangle and its clip.
    std::vector<SDL_Rect> rects[2];
    for (int which = 0; which < 2; ++which) {
        const Command& c = frame.commands[k + static_cast<size_t>(which)];
        SDL_Rect limit;
        // Each piece is cut to the pixels the fill really writes and to its clip here, because the
        // clip is taken off before blending starts below. A fill with nothing left adds no
        // rectangles, and the other is still drawn.
        if (!Intersect(SoftBlitter::Covered(c.to), screen, limit)) continue;
        if (c.clipped && !Intersect(c.clip, limit, limit)) continue;
        const auto [from, to] = which == 0 ? first : second;
        for (uint32_t j = from; j < to; ++j) {
            SDL_Rect r;
            if (Intersect(pieces[j], limit, r)) rects[which].push_back(r);
        }
    }
    // Bands of rows where the same rectangles of each fill are crossed, and in each band the
    // columns where the same ones are; a fill's pieces do not overlap one another.
    std::vector<int> ys, xs;
    for (const auto& list : rects)
        for (const SDL_Rect& r : list) ys.insert(ys.end(), {r.y, r.y + r.h});
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    const SDL_Color colors[2] = {frame.commands[k].color, frame.commands[k + 1].color};
    // SDL may still hold queued drawing. It has to reach the surface before the blitter reads
    // those pixels to blend over them.
    ApplyClip(std::nullopt);
    SDL_RenderFlush(renderer);
    // For fills {0, 0, 100, 100} and {50, 50, 100, 100} the row edges are 0, 50, 100 and 150. In
    // the band from 50 to 100 the column edges are 0, 50, 100 and 150: the first part takes the
    // first fill, the middle one both, the last one the second fill.
    for (size_t b = 0; b + 1 < ys.size(); ++b) {
        const int y0 = ys[b], y1 = ys[b + 1];
        // Each top and bottom edge is in `ys`, so a rectangle either spans a band completely or
        // stays out of it; there is no partial case.
        auto crosses = [&](const SDL_Rect& r) { return r.y <= y0 && r.y + r.h >= y1; };
        xs.clear();
        for (const auto& list : rects)
            for (const SDL_Rect& r : list)
                if (crosses(r)) xs.insert(xs.end(), {r.x, r.x + r.w});
        std::sort(xs.begin(), xs.end());
        xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            const int x0 = xs[i], x1 = xs[i + 1];
            bool in[2] = {false, false};
            for (int which = 0; which < 2; ++which)
                for (const SDL_Rect& r : rects[which])
                    in[which] = in[which] || (crosses(r) && r.x <= x0 && r.x + r.w >= x1);
            const SDL_Rect part{x0, y0, x1 - x0, y1 - y0};
            // The lower fill goes first, as blending depends on the order. A part that lies in
            // neither fill is a gap between pieces and stays as it is.
            if (in[0])
                blitter->BlendFills(part, colors[0], in[1] ? &colors[1] : nullptr);
            else if (in[1])
                blitter->BlendFills(part, colors[1], nullptr);
        }
    }
}

// Tells whether two commands draw the same thing in the same place. `x` must belong to `a` and `y`
// to `b`, as their vertices are looked up there. The stamps are left out on purpose: a picture
// whose pixels changed still counts as the same drawing, and Damage treats that case on its own.
bool SceneRenderer::SameDrawing(const Frame& a, const Command& x, const Frame& b,
                                const Command& y) {
    if (x.kind != y.kind || x.texture != y.texture || !SameColor(x.color, y.color) ||
        x.clipped != y.clipped || (x.clipped && !SameRect(x.clip, y.clip)))
        return false;
    if (x.kind != Command::Kind::Triangles)
        return x.to.x == y.to.x && x.to.y == y.to.y && x.to.w == y.to.w && x.to.h == y.to.h &&
               SameRect(x.from, y.from) && x.flipX == y.flipX && x.flipY == y.flipY;
    if (x.vertexCount != y.vertexCount || x.indexCount != y.indexCount) return false;
    for (uint32_t i = 0; i < x.vertexCount; ++i) {
        const SDL_Vertex& p = a.vertices[x.firstVertex + i];
        const SDL_Vertex& q = b.vertices[y.firstVertex + i];
        if (p.position.x != q.position.x || p.position.y != q.position.y ||
            p.tex_coord.x != q.tex_coord.x || p.tex_coord.y != q.tex_coord.y ||
            !SameColor(p.color, q.color))
            return false;
    }
    // Indices count from the command's own first vertex, so they compare equal even when the
    // vertices sit at another place in the frame's list. The counts were compared above, which
    // keeps both ranges equally long.
    return std::equal(a.indices.begin() + x.firstIndex,
                      a.indices.begin() + x.firstIndex + x.indexCount,
                      b.indices.begin() + y.firstIndex);
}

bool SceneRenderer::Damage(std::vector<SDL_Rect>& areas) const {
    areas.clear();
    SDL_Rect screen{0, 0, static_cast<int>(std::ceil(frame.size.x)),
                    static_cast<int>(std::ceil(frame.size.y))};
    // There is nothing to compare with on the first frame, and after a change of size the old
    // positions say nothing about the new target.
    if (last.size.x != frame.size.x || last.size.y != frame.size.y || last.commands.empty()) {
        areas.push_back(screen);
        return true;
    }
    const auto& was = last.commands;
    const auto& now = frame.commands;
    auto add = [&](const SDL_Rect& r) {
        SDL_Rect in;
        if (Intersect(r, screen, in)) areas.push_back(in);
    };
    // The same drawing over pictures whose pixels moved: where the new pixels land.
    auto repainted = [&](const Command& x, const Command& y) {
        if (x.stamp == y.stamp) return;
        // With a blitter only the part of the picture that changed is redrawn, so a small change
        // in a large picture costs a small area. In other cases the whole of both places is taken.
        if (y.kind == Command::Kind::Copy && !Empty(y.changed) && blitter) {
            SDL_Rect reach = SoftBlitter::Reach(y.from, y.to, y.flipX, y.flipY, y.changed), in;
            if (Intersect(reach, y.bounds, in)) add(in);
            // Pixels the picture no longer shows were inside what changed, and so in reach.
            return;
        }
        add(x.bounds);
        add(y.bounds);
    };
    // Commands are paired from the front and from the back while they draw the same kind
    // of thing from the same picture. A pair drawn differently changes the pixels under both;
    // what is left unpaired, the pixels under it. Elsewhere the same commands touch each
    // pixel in the same order, so it comes out as it was.
    auto similar = [](const Command& x, const Command& y) {
        return x.kind == y.kind && x.texture == y.texture;
    };
    auto compare = [&](const Command& x, const Command& y) {
        if (SameDrawing(last, x, frame, y)) {
            repainted(x, y);
            return;
        }
        add(x.bounds);
        add(y.bounds);
    };
    size_t head = 0, count = std::min(was.size(), now.size());
    // With clear, A, B, C before and clear, A, X, C now, all from different pictures, the front
    // pairs clear and A, the back pairs C, and B and X are left over. Only the pixels under those
    // two are then redrawn, as long as the pairs are unchanged.
    while (head < count && similar(was[head], now[head])) {
        compare(was[head], now[head]);
        ++head;
    }
    size_t tail = 0;
    // The limit keeps a command that was paired from the front from being paired again from the
    // back.
    while (tail < count - head &&
           similar(was[was.size() - 1 - tail], now[now.size() - 1 - tail])) {
        compare(was[was.size() - 1 - tail], now[now.size() - 1 - tail]);
        ++tail;
    }
    // Written as k + tail rather than a subtraction from the size, so the unsigned values cannot
    // wrap.
    for (size_t k = head; k + tail < was.size(); ++k) add(was[k].bounds);
    for (size_t k = head; k + tail < now.size(); ++k) add(now[k].bounds);

    // Overlapping or touching areas become one, and many become their bounding box, so no
    // pixel is drawn twice.
    constexpr size_t MostAreas = 8;
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < areas.size() && !merged; ++i)
            for (size_t j = i + 1; j < areas.size(); ++j)
                if (Touch(areas[i], areas[j]) || areas.size() > MostAreas) {
                    // Above the limit the first two areas are joined even if they lie apart. The
                    // search then starts again, because the larger area may touch one that was
                    // passed before. Each round removes one area, so it ends.
                    SDL_UnionRect(&areas[i], &areas[j], &areas[i]);
                    areas.erase(areas.begin() + static_cast<long>(j));
                    merged = true;
                    break;
                }
    }
    return !areas.empty();
}

// Each command enters the frame here. Push gives it the current clip, the pixels it may touch
// (`bounds`) and those it is sure to hide (`covers`), and drops it when it cannot touch the
// screen. `bounds` may be too large but never too small, `covers` the other way round; otherwise
// stale or missing pixels would result.
void SceneRenderer::Push(Command c) {
    SDL_Rect screen{0, 0, static_cast<int>(std::ceil(frame.size.x)),
                    static_cast<int>(std::ceil(frame.size.y))};
    SDL_Rect limit = screen;
    if (currentClip) {
        c.clipped = true;
        c.clip = *currentClip;
        if (!Intersect(c.clip, screen, limit)) return;
    }
    SDL_Rect reach;
    if (c.kind == Command::Kind::Triangles) {
        // Reads the vertices from the frame, so Triangles stores them before it calls Push, and it
        // never comes here with none.
        float x0 = frame.vertices[c.firstVertex].position.x, x1 = x0;
        float y0 = frame.vertices[c.firstVertex].position.y, y1 = y0;
        for (uint32_t i = 1; i < c.vertexCount; ++i) {
            const SDL_FPoint& p = frame.vertices[c.firstVertex + i].position;
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
        reach = Around(x0, y0, x1, y1);
    } else if (c.kind == Command::Kind::Copy && c.hasContent && blitter) {
        // Only the part of the picture that has something to show counts, so its empty margins
        // cause no redrawing.
        reach = SoftBlitter::Reach(c.from, c.to, c.flipX, c.flipY, c.content);
    } else {
        reach = Around(c.to.x, c.to.y, c.to.x + c.to.w, c.to.y + c.to.h);
    }
    if (!Intersect(reach, limit, c.bounds)) return;
    bool opaque = c.kind == Command::Kind::Fill
                      ? c.color.a == 255
                      : c.kind == Command::Kind::Copy && c.color.a == 255 && c.opaqueTexture;
    // Intersect may leave its result unset, so the empty value must be in place first. Without a
    // blitter it stays, and the command hides nothing.
    c.covers = {0, 0, 0, 0};
    if (opaque && blitter) Intersect(SoftBlitter::Covered(c.to), limit, c.covers);
    frame.commands.push_back(c);
}

// Sets the clip on SDL and on the blitter together and skips the calls when it is the same as
// before. Because it trusts `appliedClip`, clips during drawing have to be set through here.
void SceneRenderer::ApplyClip(const std::optional<SDL_Rect>& clip) {
    bool same = clip.has_value() == appliedClip.has_value() &&
                (!clip || SameRect(*clip, *appliedClip));
    if (same) return;
    appliedClip = clip;
    SDL_RenderSetClipRect(renderer, clip ? &*clip : nullptr);
    if (blitter) blitter->SetClip(clip);
}

// Draws one command, limited to `area` where one is given and to the command's own clip. The
// blitter is tried first where it exists, and SDL does what it turns down.
void SceneRenderer::Execute(const Command& c, const SDL_Rect* area) {
    std::optional<SDL_Rect> clip;
    if (c.clipped) clip = c.clip;
    if (area) {
        SDL_Rect in;
        if (!Intersect(clip ? *clip : *area, *area, in)) return;
        clip = in;
    }
    ApplyClip(clip);
    switch (c.kind) {
        case Command::Kind::Fill:
            if (blitter) {
                // What SDL still holds goes first, so the picture keeps the drawing order.
                SDL_RenderFlush(renderer);
                blitter->Fill(c.to, c.color);
                return;
            }
            // An opaque fill overwrites without reading the old pixels; only a translucent one
            // needs blending.
            SDL_SetRenderDrawBlendMode(renderer,
                                       c.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_RenderFillRectF(renderer, &c.to);
            return;
        case Command::Kind::Copy: {
            if (blitter) {
                SDL_RenderFlush(renderer);
                // A false result means the blitter did not draw this copy, and SDL's copy below
                // takes over.
                if (blitter->Copy(c.texture, c.from, c.to, c.color, c.flipX, c.flipY,
                                  c.hasContent ? &c.content : nullptr, c.opaqueTexture, c.stamp))
                    return;
            }
            // These settings stay on the texture after the copy. They are therefore set before
            // each one, and the triangles below have to put them back.
            SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
            SDL_SetTextureAlphaMod(c.texture, c.color.a);
            int flip = (c.flipX ? SDL_FLIP_HORIZONTAL : 0) | (c.flipY ? SDL_FLIP_VERTICAL : 0);
            if (flip == 0)
                SDL_RenderCopyF(renderer, c.texture, &c.from, &c.to);
            else
                SDL_RenderCopyExF(renderer, c.texture, &c.from, &c.to, 0, nullptr,
                                  static_cast<SDL_RendererFlip>(flip));
            return;
        }
        case Command::Kind::Triangles:
            // A picture or a fill on a turned rectangle is written straight into the surface
            // too.
            if (blitter && c.vertexCount == 4 && c.indexCount == 6 &&
                std::equal(frame.indices.begin() + c.firstIndex,
                           frame.indices.begin() + c.firstIndex + 6, QuadIndices.begin())) {
                // As with the other direct writes, SDL's queued drawing has to land first, or it
                // would come out on top of this picture.
                SDL_RenderFlush(renderer);
                if (blitter->CopyTurned(c.texture, c.stamp, frame.vertices.data() + c.firstVertex))
                    return;
            }
            if (c.texture) {
                // Copies may have left a colour on the texture; triangles take theirs per vertex.
                SDL_SetTextureColorMod(c.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(c.texture, 255);
            } else {
                // Geometry without a texture follows the renderer's draw blend mode, which an
                // opaque fill before it may have left on plain overwriting.
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            }
            // The vertex pointer starts at the command's own first vertex, which is what its
            // indices count from.
            SDL_RenderGeometry(renderer, c.texture, frame.vertices.data() + c.firstVertex,
                               static_cast<int>(c.vertexCount),
                               frame.indices.data() + c.firstIndex,
                               static_cast<int>(c.indexCount));
            return;
    }
}

// Counts the copies, starting with an opaque one at `first`, that lie exactly on top of each other
// and can be drawn in one pass: an opaque picture with two see-through layers over it gives 3. A
// result of 1 means there is no run.
size_t SceneRenderer::LayerRun(size_t first) const {
    constexpr size_t MostLayers = 8;
    const auto& all = frame.commands;
    const Command& base = all[first];
    // The bottom picture has to fill its pixels completely, tint included, so that the pass needs
    // nothing of what the surface held before.
    if (base.kind != Command::Kind::Copy || !base.texture || !base.hasContent ||
        !base.opaqueTexture || base.color.a != 255)
        return 1;
    size_t count = 1;
    while (first + count < all.size() && count < MostLayers) {
        const Command& c = all[first + count];
        // Over the same texels, to the same pixels (the blitter samples by the whole pixels a
        // copy covers), under the same clip; a layer that covers what is under it would hide
        // the ones before it from the renderer's own culling.
        bool same = c.kind == Command::Kind::Copy && c.texture && c.hasContent &&
                    SameRect(c.from, base.from) &&
                    SameRect(SoftBlitter::Covered(c.to), SoftBlitter::Covered(base.to)) &&
                    c.flipX == base.flipX &&
                    c.flipY == base.flipY && c.clipped == base.clipped &&
                    (!c.clipped || SameRect(c.clip, base.clip)) && Empty(c.covers);
        if (!same) break;
        ++count;
    }
    return count;
}

// Draws a run found by LayerRun within one area. The bottom picture comes first in `layers`, in
// drawing order.
void SceneRenderer::ExecuteLayers(size_t first, size_t count, const SDL_Rect& area) {
    const Command& base = frame.commands[first];
    std::vector<SoftBlitter::Layer> layers(count);
    for (size_t i = 0; i < count; ++i) {
        const Command& c = frame.commands[first + i];
        layers[i] = {c.texture, c.stamp, c.before, c.changed, c.color};
    }
    SDL_Rect in;
    // The bottom picture's clip serves the whole run, because LayerRun accepts only layers with
    // the same one.
    if (!Intersect(base.clipped ? base.clip : area, area, in)) return;
    ApplyClip(in);
    SDL_RenderFlush(renderer);
    if (blitter->CopyLayers(layers.data(), static_cast<int>(count), base.from, base.to,
                            base.flipX, base.flipY))
        return;
    // If the blitter turns the run down, the layers are drawn one by one, which gives the same
    // picture in more passes.
    for (size_t i = 0; i < count; ++i) Execute(frame.commands[first + i], &area);
}

// Takes the engine's coordinates, with y pointing up, and lists the corners anticlockwise from the
// bottom left. Quad expects this order everywhere.
void SceneRenderer::FillRect(const engine::Rect& r, engine::Color color) {
    FillQuad({Vec2{r.x, r.y}, Vec2{r.xMax(), r.y}, Vec2{r.xMax(), r.yMax()}, Vec2{r.x, r.yMax()}},
             color);
}

void SceneRenderer::FillQuad(const std::array<Vec2, 4>& corners, engine::Color color) {
    Uvs uv{Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}};
    // A fill has no picture, so its stamp stays 0. A change shows only in its corners or colour,
    // which SameDrawing compares.
    Quad(nullptr, nullptr, 0, corners, uv, ToSdlColor(color));
}

// Draws the text centred in the box and turned about its centre, anticlockwise for positive
// degrees. Text larger than the box sticks out on both sides. False means there was no picture to
// draw.
bool SceneRenderer::DrawText(const std::string& text, int pixelSize, const engine::Rect& box,
                             engine::Color color, int wrapWidth, float degrees) {
    TextRequest request;
    request.runs = {engine::ui::TextRun{text, std::nullopt}};
    request.pixelSize = std::max(1, pixelSize);
    request.wrapWidth = wrapWidth;
    request.horizontalAlign = 1;
    // The text is painted at full opacity and its alpha applied when the picture is drawn, so the
    // request stays the same while a text fades.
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
        // The top left corner decides, and the four corners move together, so the size is kept. A
        // picture 101 wide centred on x = 200 starts at 149.5 and is moved by 0.5 to 150.
        Vec2 shift{std::round(c[3].x) - c[3].x, std::round(c[3].y) - c[3].y};
        for (Vec2& p : c) p += shift;
    }
    // The picture's first row is its top, so the two bottom corners take v = 1.
    Uvs uv{Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}, Vec2{0, 0}};
    Quad(picture->texture, nullptr, picture->serial, c, uv,
         SDL_Color{255, 255, 255, ToSdlColor(color).a});
    return true;
}

// Draws sprites and particle effects together, from the lowest sorting order to the highest.
void SceneRenderer::DrawWorld(const engine::Scene& scene, const engine::Camera& camera) {
    std::vector<engine::SpriteQuad> sprites =
        engine::SpriteRenderer::Collect(scene, camera.cullingMask);
    std::vector<engine::ParticleSystem*> effects;
    // Sprites are filtered by the camera's mask as they are collected; the effects need the same
    // test here, one bit for each layer.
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
    // Sprites were put into the list first, so an effect of order 1 comes after all the sprites of
    // order 1 and before those of order 2.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.order < b.order; });

    for (const Item& item : items) {
        if (item.effect) {
            DrawParticles(*effects[item.index], camera);
            continue;
        }
        const engine::SpriteQuad& quad = sprites[item.index];
        const TextureCache::Facts* facts = nullptr;
        SDL_Texture* texture = cache.Get(quad.texture, &facts);
        // A sprite whose picture cannot be had is left out, where Quad would draw a null texture
        // as a plain coloured rectangle.
        if (!texture) continue;
        Corners corners;
        Uvs uvs;
        for (int k = 0; k < 4; ++k) {
            corners[k] = camera.WorldToScreenPoint(quad.corners[k]).XY();
            uvs[k] = SdlUv(quad.uvs[k]);
        }
        Quad(texture, facts, 0, corners, uvs, ToSdlColor(quad.color));
    }
}

// Draws each particle as a square. The material's texture comes first and is shown whole; failing
// that, the sprite's part of its texture is used; with neither, the squares are plain colour.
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
    const TextureCache::Facts* facts = nullptr;
    SDL_Texture* sdlTexture = texture ? cache.Get(texture, &facts) : nullptr;
    engine::Color tint = effect.material ? effect.material->color : engine::Color::White();
    for (const engine::Particle& p : effect.particles()) {
        Vec2 centre = effect.WorldPosition(p).XY();
        float half = p.size / 2;
        float r = p.rotation * engine::mathf::Deg2Rad, cs = std::cos(r), sn = std::sin(r);
        Corners corners;
        const Vec2 offsets[4] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
        for (int k = 0; k < 4; ++k) {
            Vec2 o = offsets[k];
            // The square is turned around its centre in world units before the camera maps it to
            // the screen, so the camera's scale applies to the turned corners.
            Vec2 world{centre.x + o.x * cs - o.y * sn, centre.y + o.x * sn + o.y * cs};
            corners[k] = camera.WorldToScreenPoint({world.x, world.y, 0}).XY();
        }
        Quad(sdlTexture, facts, 0, corners, uvs, ToSdlColor(Multiply(p.color, tint)));
    }
}

void SceneRenderer::DrawUi(const engine::Scene& scene) {
    engine::ui::ElementOrder::Visit(scene, [this](const engine::ui::UiElement& element) {
        // Written this way round, the test also leaves out an alpha that is not a number.
        if (!(element.color.a > 0)) return;
        // Set for each element, also when it has no clip, so that none inherits the one before it.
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
    const TextureCache::Facts* facts = nullptr;
    SDL_Texture* texture = textured ? cache.Get(image.sprite->texture, &facts) : nullptr;
    // An image without a sprite is a plain coloured rectangle, but one whose picture cannot be had
    // draws nothing.
    if (textured && !texture) return;
    engine::Rect rect = image.DrawRect(element.placement.rect);

    if (image.type == ImageType::Sliced && textured) {
        // Four edges along each axis make the nine pieces. The x and y edges are in the element's
        // own units, u and v in texture pixels, which is why only the latter are divided by the
        // texture's size. A sliced image without a texture goes on to the plain drawing below.
        engine::ui::NineSlice s = image.Slices(rect);
        float tw = static_cast<float>(image.sprite->texture->width());
        float th = static_cast<float>(image.sprite->texture->height());
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                // A side without a border, or one squeezed to nothing, has two equal edges and no
                // piece to draw.
                if (!(s.x[i + 1] > s.x[i]) || !(s.y[j + 1] > s.y[j])) continue;
                Corners c{toScreen.Apply({s.x[i], s.y[j]}), toScreen.Apply({s.x[i + 1], s.y[j]}),
                          toScreen.Apply({s.x[i + 1], s.y[j + 1]}),
                          toScreen.Apply({s.x[i], s.y[j + 1]})};
                Uvs uv{SdlUv({s.u[i] / tw, s.v[j] / th}), SdlUv({s.u[i + 1] / tw, s.v[j] / th}),
                       SdlUv({s.u[i + 1] / tw, s.v[j + 1] / th}),
                       SdlUv({s.u[i] / tw, s.v[j + 1] / th})};
                Quad(texture, facts, 0, c, uv, color);
            }
        return;
    }

    // Both helpers take a fraction of the image, (0, 0) at the bottom left and (1, 1) at the top
    // right, so a point and its texture coordinate stay in step.
    auto at = [&](Vec2 f) {
        return toScreen.Apply({rect.x + f.x * rect.width, rect.y + f.y * rect.height});
    };
    auto uvAt = [&](Vec2 f) { return textured ? SdlUv(SpriteUv(*image.sprite, f)) : f; };
    if (image.type == ImageType::Filled) {
        std::vector<Vec2> fan = image.FillFan();
        if (fan.size() < 3) return;
        // These two lists are members reused for one shape after another, and Quad fills them too,
        // so they are emptied before use.
        vertices.clear();
        indices.clear();
        for (Vec2 f : fan) {
            Vec2 uv = uvAt(f);
            vertices.push_back({ToSdl(at(f)), color, SDL_FPoint{uv.x, uv.y}});
        }
        // Each triangle starts at the first point: five points give (0, 1, 2), (0, 2, 3) and (0,
        // 3, 4).
        for (int k = 1; k + 1 < static_cast<int>(fan.size()); ++k) {
            indices.push_back(0);
            indices.push_back(k);
            indices.push_back(k + 1);
        }
        Triangles(texture, facts, 0, color);
        return;
    }
    Corners c{at({0, 0}), at({1, 0}), at({1, 1}), at({0, 1})};
    Uvs uv{uvAt({0, 0}), uvAt({1, 0}), uvAt({1, 1}), uvAt({0, 1})};
    Quad(texture, facts, 0, c, uv, color);
}

void SceneRenderer::DrawLabel(const engine::ui::UiElement& element,
                              const engine::ui::Label& label) {
    const auto& m = element.placement.toScreen;
    // The square root of the area's growth gives one scale for both directions: 2 by 2 gives 2,
    // and 2 by 8 gives 4. The text is painted at this scale so that it is not enlarged afterwards.
    float scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    // A label squeezed to nothing has no size to paint at, and the divisions below need a scale
    // above zero.
    if (!(scale > 0)) return;
    if (!label.characterVertices.empty() && DrawCharacters(element, label, scale)) return;
    const engine::Rect& rect = element.placement.rect;
    auto picture = painter.Paint(TextRequest::FromLabel(label, scale, rect.width, element.color));
    if (!picture) return;
    // The picture is in screen pixels, while the corners are worked out in the label's own units
    // and scaled again by the transform.
    float w = picture->width / scale, h = picture->height / scale;
    // The alignments run in rows of three from the top left. The value 5 gives column 5 % 3 = 2
    // and row 5 / 3 = 1, so right and middle.
    int column = static_cast<int>(label.alignment) % 3, row = static_cast<int>(label.alignment) / 3;
    // The free space is shifted by nothing, half or all of it for columns 0, 1 and 2. If the text
    // is wider than the box the space is negative, and centred text sticks out evenly.
    float x = rect.x + (rect.width - w) * static_cast<float>(column) / 2;
    float y = row == 0 ? rect.yMax() - h : (row == 1 ? rect.y + (rect.height - h) / 2 : rect.y);
    Corners c{m.Apply({x, y}), m.Apply({x + w, y}), m.Apply({x + w, y + h}), m.Apply({x, y + h})};
    // Upright text lands on whole pixels, so the glyphs are copied one to one, not resampled.
    if (m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0) {
        // Only for text that is neither turned nor mirrored. The shift is the same for all corners
        // and is taken from the top left one.
        Vec2 shift{std::round(c[3].x) - c[3].x, std::round(c[3].y) - c[3].y};
        for (Vec2& p : c) p += shift;
    }
    // Text pictures are SDL's way up: row 0 at the top.
    Uvs uv{Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}, Vec2{0, 0}};
    Uint8 alpha = ToSdlColor(element.color).a;
    Quad(picture->texture, nullptr, picture->serial, c, uv, SDL_Color{255, 255, 255, alpha});
}

// Draws each character as a picture of its own on its own quad, so that characters can move
// separately. It returns false only before anything is drawn, so DrawLabel can draw the plain text
// without doubling it.
bool SceneRenderer::DrawCharacters(const engine::ui::UiElement& element,
                                   const engine::ui::Label& label, float scale) {
    const engine::Rect& rect = element.placement.rect;
    const engine::ui::TextMesh mesh = engine::ui::BuildTextMesh(label, {rect.width, rect.height});
    // Quads that no longer match the text (it changed since they were made): drawn plainly.
    if (mesh.characters.size() != label.characterVertices.size()) return false;
    const auto& m = element.placement.toScreen;
    const Vec2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
    const Uint8 alpha = ToSdlColor(element.color).a;
    for (size_t i = 0; i < mesh.characters.size(); ++i) {
        const engine::ui::TextCharacter& character = mesh.characters[i];
        // Characters that are not visible still have their quad, so the index must run over them.
        if (!character.isVisible) continue;
        TextRequest request = TextRequest::FromLabel(label, scale, rect.width, element.color);
        request.runs = {engine::ui::TextRun{character.text, character.color}};
        // The request holds a single character, so the label's wrapping and alignment must not
        // move it inside its picture.
        request.wrapWidth = 0;
        request.horizontalAlign = 0;
        auto picture = painter.Paint(request);
        if (!picture) continue;
        const auto& q = label.characterVertices[i];
        // The stored quads run the other way round from Quad's corners, hence 0, 3, 2, 1. Their
        // points are relative to the middle of the label's rectangle.
        Corners c{m.Apply(centre + q[0]), m.Apply(centre + q[3]), m.Apply(centre + q[2]),
                  m.Apply(centre + q[1])};
        Uvs uv{Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}, Vec2{0, 0}};
        Quad(picture->texture, nullptr, picture->serial, c, uv, SDL_Color{255, 255, 255, alpha});
    }
    return true;
}

// Notes the clip for the commands that follow; Push copies it into them, and the renderer's own
// clip changes only when they are drawn.
void SceneRenderer::SetClip(const std::optional<engine::Rect>& clip) {
    std::optional<SDL_Rect> wanted;
    if (clip) {
        int x0 = static_cast<int>(std::floor(clip->x));
        int x1 = static_cast<int>(std::ceil(clip->xMax()));
        // The engine's y points up and SDL's down, so the upper edge becomes the smaller value. On
        // a screen 2436 high, a clip from y = 100 to 150 gives top 2286 and bottom 2336. Rounding
        // outwards keeps pixels that are only partly inside.
        int top = static_cast<int>(std::floor(screenHeight - clip->yMax()));
        int bottom = static_cast<int>(std::ceil(screenHeight - clip->y));
        // An empty clip hides everything: what is drawn under it is not written down.
        wanted = x1 <= x0 || bottom <= top ? SDL_Rect{0, 0, 0, 0}
                                           : SDL_Rect{x0, top, x1 - x0, bottom - top};
    }
    currentClip = wanted;
}

// Draws a rectangle in any position, as a single copy or fill where its sides are upright and as
// two triangles otherwise. A null texture means plain colour.
void SceneRenderer::Quad(SDL_Texture* texture, const TextureCache::Facts* facts,
                         uint64_t serial, const Corners& corners, const Uvs& uvs,
                         SDL_Color color) {
    if (color.a == 0) return;
    std::array<SDL_FPoint, 4> p;
    for (int k = 0; k < 4; ++k) p[k] = ToSdl(corners[k]);
    if (CopyUpright(texture, facts, serial, p, uvs, color)) return;
    vertices.clear();
    indices.assign(QuadIndices.begin(), QuadIndices.end());
    for (int k = 0; k < 4; ++k)
        vertices.push_back({ToSdl(corners[k]), color, SDL_FPoint{uvs[k].x, uvs[k].y}});
    Triangles(texture, facts, serial, color);
}

// True means the rectangle is dealt with, also when there was nothing to draw. False asks Quad to
// draw it as triangles.
bool SceneRenderer::CopyUpright(SDL_Texture* texture, const TextureCache::Facts* facts,
                                uint64_t serial, const std::array<SDL_FPoint, 4>& p,
                                const Uvs& uvs, SDL_Color color) {
    // The two cases are the first side running along x or along y, so rectangles turned by a
    // quarter count as upright too.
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
    Command c;
    c.to = to;
    c.color = color;
    if (!texture) {
        c.kind = Command::Kind::Fill;
        Push(c);
        return true;
    }
    // The texture must run along the same sides: the corner beside lo along x has hi's u.
    Vec2 a = uvs[lo], b = uvs[hi];
    for (int k = 0; k < 4; ++k) {
        if (k == lo || k == hi) continue;
        // With (0, 0) at `lo` and (1, 1) at `hi`, the corner beside `lo` along x must have (1, 0).
        // In a picture turned by a quarter it has (0, 1), which a copy with flips cannot show, so
        // triangles draw it.
        bool besideAlongX = p[k].y == p[lo].y;
        Vec2 want = besideAlongX ? Vec2{b.x, a.y} : Vec2{a.x, b.y};
        if (std::fabs(uvs[k].x - want.x) > 1e-6f || std::fabs(uvs[k].y - want.y) > 1e-6f)
            return false;
    }
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    // Copies take whole texels: u from 0.25 to 0.5 in a texture 256 wide becomes 64 to 128.
    int x0 = static_cast<int>(std::lround(std::min(a.x, b.x) * tw));
    int x1 = static_cast<int>(std::lround(std::max(a.x, b.x) * tw));
    int y0 = static_cast<int>(std::lround(std::min(a.y, b.y) * th));
    int y1 = static_cast<int>(std::lround(std::max(a.y, b.y) * th));
    // Less than one texel after rounding leaves nothing to copy.
    if (x1 <= x0 || y1 <= y0) return true;
    c.kind = Command::Kind::Copy;
    c.texture = texture;
    c.from = {x0, y0, x1 - x0, y1 - y0};
    // `a` belongs to the corner nearest the origin. If its u is the larger one, the picture runs
    // backwards along x; the same holds for v along y.
    c.flipX = a.x > b.x;
    c.flipY = a.y > b.y;
    c.stamp = facts ? facts->stamp : serial;
    if (facts) {
        c.hasContent = true;
        c.content = facts->content;
        // A picture with nothing to show draws nothing.
        if (Empty(c.content)) return true;
        // Only a software target's copies are cheap to read back.
        c.opaqueTexture = facts->opaque || (blitter && color.a == 255 &&
                                            TextureCache::OpaqueWithin(texture, *facts, c.from));
        // Damage uses `changed` to redraw only that part, and ExecuteLayers hands both values on
        // to the blitter.
        c.changed = facts->changed;
        c.before = facts->before;
    }
    Push(c);
    return true;
}

// Stores the shape held in `vertices` and `indices` as one command. Callers fill both lists first.
void SceneRenderer::Triangles(SDL_Texture* texture, const TextureCache::Facts* facts,
                              uint64_t serial, SDL_Color color) {
    if (color.a == 0 || vertices.empty()) return;
    Command c;
    c.kind = Command::Kind::Triangles;
    c.texture = texture;
    c.color = color;
    c.stamp = facts ? facts->stamp : serial;
    c.firstVertex = static_cast<uint32_t>(frame.vertices.size());
    c.vertexCount = static_cast<uint32_t>(vertices.size());
    c.firstIndex = static_cast<uint32_t>(frame.indices.size());
    c.indexCount = static_cast<uint32_t>(indices.size());
    // Added before Push, which reads the positions to work out the command's bounds. The start
    // positions above were taken before this, while they still named the end of the lists.
    frame.vertices.insert(frame.vertices.end(), vertices.begin(), vertices.end());
    frame.indices.insert(frame.indices.end(), indices.begin(), indices.end());
    size_t before = frame.commands.size();
    Push(c);
    // Push reports nothing, so an unchanged number of commands is the sign that it dropped this
    // one.
    if (frame.commands.size() == before) {
        // Not drawn: its vertices go too.
        frame.vertices.resize(c.firstVertex);
        frame.indices.resize(c.firstIndex);
    }
}

}  // namespace frontend
