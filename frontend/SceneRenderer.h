#pragma once
// Draws a scene with an SDL renderer, the same way for the window and for screenshots:
//
//   1. the main camera's background colour over the whole screen;
//   2. the world: sprite renderers and particle effects through the main camera, by sorting
//      order (at equal orders sprites in creation order, then effects);
//   3. the UI, in the order ElementOrder gives: images (simple, sliced, filled), labels,
//      each clipped by the masks above it, faded by the canvas groups above it.
//
// The renderer only reads the scene; pressed and disabled looks, check marks and slider fills
// are already in the colours, flags and rectangles the UI components keep.
//
// A frame is first written down as a list of fills, copies and triangles, then drawn. When the
// list and the pictures it uses are as they were last frame, nothing is drawn or presented.
// Drawing into a surface that keeps its pixels (the offscreen renderer's), only the places
// that changed are drawn again. Anything that an opaque rectangle drawn later covers whole is
// left out, the clear under an opaque background included, and copies of a picture walk only
// the part of it that is not fully transparent.
//
// Screen positions are the engine's: pixels from the bottom-left of the renderer's viewport,
// which must be screenSize pixels large.
#include <SDL.h>

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "frontend/AdOverlay.h"
#include "frontend/FontLibrary.h"
#include "frontend/SoftBlitter.h"
#include "frontend/TextPainter.h"
#include "frontend/TextureCache.h"

namespace engine {
class Camera;
class ParticleSystem;
class Scene;
namespace ui {
class Image;
class Label;
struct UiElement;
}  // namespace ui
}  // namespace engine

namespace frontend {

class SceneRenderer {
public:
    // takesChangedRegions: see TextureCache; false for a second renderer of the same scene.
    // directTarget: the ARGB8888 surface a software renderer draws into, which upright quads
    // are then written to directly (see SoftBlitter); null for a window.
    SceneRenderer(SDL_Renderer* renderer, bool takesChangedRegions,
                  SDL_Surface* directTarget = nullptr);

    // A null scene draws a black screen. What the ad stand-ins show goes over it (see
    // AdOverlay.h), so the window and screenshots given the same services draw the same.
    // False when nothing changed since the last frame, so nothing was drawn.
    bool Draw(const engine::Scene* scene, engine::Vec2 screenSize,
              const AdServices& overlays = {});
    // Draw in two steps, for a target that needs setting up only when something is drawn:
    // Record writes the frame down and says whether it differs from the last one drawn;
    // Replay draws it.
    bool Record(const engine::Scene* scene, engine::Vec2 screenSize,
                const AdServices& overlays = {});
    void Replay();
    // The next frame is drawn whole, changed or not (the target lost its pixels).
    void Invalidate() { invalid = true; }
    // Pixels written by the last frame drawn, for measurements and tests.
    uint64_t drawnPixels() const { return drawn; }

    // Shapes and text for what is drawn over the scene, in screen pixels. Text is centred in
    // its box and turned by degrees (anticlockwise) about the box's centre; wrapWidth 0 keeps
    // it on one line. False when no font is available.
    void FillRect(const engine::Rect& rect, engine::Color color);
    void FillQuad(const std::array<engine::Vec2, 4>& corners, engine::Color color);
    bool DrawText(const std::string& text, int pixelSize, const engine::Rect& box,
                  engine::Color color, int wrapWidth = 0, float degrees = 0);

    TextureCache& textures() { return cache; }
    TextPainter& text() { return painter; }

private:
    using Corners = std::array<engine::Vec2, 4>;
    using Uvs = std::array<engine::Vec2, 4>;

    // One thing to draw, with what it depends on.
    struct Command {
        enum class Kind : uint8_t { Fill, Copy, Triangles } kind = Kind::Fill;
        SDL_Texture* texture = nullptr;
        // The picture's pixels: its cache stamp or text serial.
        uint64_t stamp = 0;
        SDL_Color color{};
        bool clipped = false;
        SDL_Rect clip{};
        // Fills and copies.
        SDL_FRect to{};
        SDL_Rect from{};
        bool flipX = false, flipY = false;
        bool hasContent = false;
        SDL_Rect content{};
        bool opaqueTexture = false;
        // What of the picture went up this frame (texture pixels), and its stamp before.
        SDL_Rect changed{};
        uint64_t before = 0;
        // Triangles: their part of the frame's vertices and indices.
        uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        // Screen pixels it may write (its clip applied), and those it makes opaque whatever
        // was under them (empty: none).
        SDL_Rect bounds{};
        SDL_Rect covers{};
    };
    struct Frame {
        std::vector<Command> commands;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        engine::Vec2 size{};
        void Clear();
    };

    // The command drawn the same way in both frames, its picture's pixels aside.
    static bool SameDrawing(const Frame& a, const Command& x, const Frame& b, const Command& y);
    // Where the frame differs from the last one drawn; false when it does not.
    bool Damage(std::vector<SDL_Rect>& areas) const;
    void Push(Command command);
    void Execute(const Command& command, const SDL_Rect* area);
    // How many commands from `first` on copy the same texels to the same place over an
    // opaque first one, so the blitter may composite them as one picture (1: none).
    size_t LayerRun(size_t first) const;
    void ExecuteLayers(size_t first, size_t count, const SDL_Rect& area);
    // Commands k and k + 1, both translucent fills, over their pieces (ranges of `pieces`).
    void BlendFillPair(size_t k, const std::vector<SDL_Rect>& pieces,
                       std::pair<uint32_t, uint32_t> first, std::pair<uint32_t, uint32_t> second,
                       const SDL_Rect& screen);
    void ApplyClip(const std::optional<SDL_Rect>& clip);

    void DrawWorld(const engine::Scene& scene, const engine::Camera& camera);
    void DrawParticles(const engine::ParticleSystem& effect, const engine::Camera& camera);
    void DrawUi(const engine::Scene& scene);
    void DrawImage(const engine::ui::UiElement& element, const engine::ui::Image& image);
    void DrawLabel(const engine::ui::UiElement& element, const engine::ui::Label& label);
    // A label whose characters carry quads of their own: one picture per character. False, with
    // nothing drawn, when the quads do not match the text.
    bool DrawCharacters(const engine::ui::UiElement& element, const engine::ui::Label& label,
                        float scale);
    void SetClip(const std::optional<engine::Rect>& clip);

    // Four screen corners in order round the quad, with their texture coordinates in SDL's
    // convention (v = 0 at the top row).
    // facts: the cache's facts of the texture; for a text picture null, with its serial.
    void Quad(SDL_Texture* texture, const TextureCache::Facts* facts, uint64_t serial,
              const Corners& corners, const Uvs& uvs, SDL_Color color);
    // An upright quad (sides along the screen's axes, texture unturned) as one copy or fill;
    // false leaves it to the triangles.
    bool CopyUpright(SDL_Texture* texture, const TextureCache::Facts* facts, uint64_t serial,
                     const std::array<SDL_FPoint, 4>& sdlCorners, const Uvs& uvs,
                     SDL_Color color);
    // The triangles in `vertices` and `indices`, written down.
    void Triangles(SDL_Texture* texture, const TextureCache::Facts* facts, uint64_t serial,
                   SDL_Color color);
    SDL_FPoint ToSdl(engine::Vec2 screen) const { return {screen.x, screenHeight - screen.y}; }

    SDL_Renderer* renderer;
    FontLibrary fonts;
    TextureCache cache;
    TextPainter painter;
    float screenHeight = 0;
    std::optional<SDL_Rect> currentClip;
    std::optional<SDL_Rect> appliedClip;
    std::optional<SoftBlitter> blitter;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    Frame frame, last;
    std::vector<SDL_Rect> damage;
    bool invalid = true;
    bool recorded = false;
    uint64_t drawn = 0;
};

// A colour as SDL vertex bytes.
SDL_Color ToSdlColor(engine::Color color);

}  // namespace frontend
