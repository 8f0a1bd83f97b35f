#pragma once
// Label text as SDL textures. A label is laid out (colour runs cut into words, wrapped at the
// rectangle's width, lines aligned) and rasterised once into one texture, which is reused
// for as long as the label shows the same thing at the same size; a texture nobody drew for
// a while is let go.
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Color.h"
#include "engine/ui/Label.h"
#include "frontend/FontLibrary.h"
#include "frontend/SdlHandles.h"

namespace frontend {

// What the text looks like, in pixels; everything that changes the picture is in here.
struct TextRequest {
    std::vector<engine::ui::TextRun> runs;
    std::string font;
    int pixelSize = 36;
    // Lines break at this many pixels; 0 or less: only at line breaks.
    int wrapWidth = 0;
    // 0 left, 1 centre, 2 right.
    int horizontalAlign = 0;
    float lineSpacing = 1;
    // The colour of runs without a tag of their own (alpha is applied when drawn).
    engine::Color32 baseColor{255, 255, 255, 255};

    static TextRequest FromLabel(const engine::ui::Label& label, float pixelsPerUnit,
                                 float rectWidthUnits, engine::Color labelColor);
};

// The size in pixels of the picture Paint makes for a request: its widest line across and all
// of its lines down. Nothing is drawn; zero when the text is empty or no font can be had.
struct TextSize {
    int width = 0;
    int height = 0;
};
TextSize MeasureText(const TextRequest& request, FontLibrary& fonts);

struct TextPicture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    // Tells this picture from any other, even one SDL later gives the same texture address.
    uint64_t serial = 0;
};

class TextPainter {
public:
    // Frames a text texture may go undrawn before it is dropped.
    int keepFrames = 120;

    TextPainter(SDL_Renderer* renderer, FontLibrary& fonts);

    // Nothing when the text is empty or no font is available.
    std::optional<TextPicture> Paint(const TextRequest& request);
    // Ends a frame: drops what was not drawn for keepFrames frames.
    void EndFrame();
    size_t size() const { return entries.size(); }

private:
    struct Entry {
        TextureHandle texture;
        int width = 0;
        int height = 0;
        uint64_t lastFrame = 0;
        uint64_t serial = 0;
    };
    static std::string KeyOf(const TextRequest& request);
    Entry Rasterise(const TextRequest& request, TTF_Font* font);

    SDL_Renderer* renderer;
    FontLibrary& fonts;
    std::unordered_map<std::string, Entry> entries;
    uint64_t frame = 0;
    uint64_t serials = 0;
};

}  // namespace frontend
