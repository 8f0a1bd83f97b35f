/*
 * Paint looks a request up by a key made from everything that shapes its picture, and rasterises
 * only on a miss. The layout runs through Tokenise, Wrap and Lay, and MeasureText takes the same
 * path, so a measured size agrees with the painted one. Entries own the textures and callers only
 * borrow them. EndFrame has to run once a frame, after the painting, because it moves on the
 * counter by which unused entries age.
 */
#include "frontend/TextPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace frontend {

namespace {

struct Token {
    std::string text;
    engine::Color32 color;
    int width = 0;
    bool space = false;
};

struct Line {
    std::vector<Token> tokens;
    int width = 0;
};

enum class CharKind { Break, Space, Word };

// Works on single bytes. Every byte of a multi-byte UTF-8 character counts as Word, so a character
// is never cut in two. A '\r' before '\n' becomes trailing space, which is trimmed later.
CharKind KindOf(char c) {
    if (c == '\n') return CharKind::Break;
    if (c == ' ' || c == '\t' || c == '\r') return CharKind::Space;
    return CharKind::Word;
}

// Text that cannot be measured counts as zero wide but stays in its line.
int Measure(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Cuts the runs into words, spaces and line breaks, each with its colour. A break is a token
// of its own with the text "\n".
std::vector<Token> Tokenise(const TextRequest& request, TTF_Font* font) {
    std::vector<Token> tokens;
    for (const auto& run : request.runs) {
        engine::Color32 color = run.color ? run.color->To32() : request.baseColor;
        // KeyOf leaves alpha out, so the picture must not depend on it.
        color.a = 255;
        size_t i = 0;
        while (i < run.text.size()) {
            CharKind kind = KindOf(run.text[i]);
            size_t j = i + 1;
            // Breaks are not gathered like spaces and letters: "a\n\nb" gives two break tokens and
            // so an empty line between the words.
            if (kind != CharKind::Break)
                while (j < run.text.size() && KindOf(run.text[j]) == kind) ++j;
            Token t{run.text.substr(i, j - i), color, 0, kind == CharKind::Space};
            if (kind != CharKind::Break) t.width = Measure(font, t.text);
            tokens.push_back(std::move(t));
            i = j;
        }
    }
    return tokens;
}

// Takes the width off along with each token, so the line's width stays the sum of its tokens. A
// line of spaces alone ends up empty.
void TrimTrailingSpace(Line& line) {
    while (!line.tokens.empty() && line.tokens.back().space) {
        line.width -= line.tokens.back().width;
        line.tokens.pop_back();
    }
}

// Fills each line greedily. With wrapWidth 100 and tokens of 60, a space of 10 and 50, the last
// would reach 120, so the space is trimmed, the first line ends at 60 and the word opens the next.
// There is at least one line even without tokens, which Lay's height relies on.
std::vector<Line> Wrap(const std::vector<Token>& tokens, int wrapWidth) {
    std::vector<Line> lines(1);
    bool wrapped = false;
    for (const Token& t : tokens) {
        Line* line = &lines.back();
        if (t.text == "\n") {
            lines.emplace_back();
            // After a real line break, leading spaces are kept as indentation.
            wrapped = false;
            continue;
        }
        // A line that wrapped does not start with the space it wrapped at.
        if (t.space && wrapped && line->tokens.empty()) continue;
        // A word too wide for any line stays where it is if only spaces precede it; breaking there
        // would just add an empty line.
        bool hasWord = std::any_of(line->tokens.begin(), line->tokens.end(),
                                   [](const Token& k) { return !k.space; });
        if (!t.space && wrapWidth > 0 && hasWord && line->width + t.width > wrapWidth) {
            TrimTrailingSpace(*line);
            lines.emplace_back();
            // Adding a line may move the vector's storage, so the old pointer cannot be used
            // further.
            line = &lines.back();
            wrapped = true;
        }
        line->tokens.push_back(t);
        line->width += t.width;
    }
    return lines;
}

void BlitSegment(SDL_Surface* target, TTF_Font* font, const std::string& text,
                 engine::Color32 color, int x, int y) {
    if (text.empty()) return;
    SurfaceHandle piece(
        TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{color.r, color.g, color.b, 255}));
    if (!piece) return;
    // Copy rather than blend: blending onto the transparent target would darken the edges.
    SDL_SetSurfaceBlendMode(piece.get(), SDL_BLENDMODE_NONE);
    SDL_Rect to{x, y, piece->w, piece->h};
    SDL_BlitSurface(piece.get(), nullptr, target, &to);
}

}  // namespace

TextRequest TextRequest::FromLabel(const engine::ui::Label& label, float pixelsPerUnit,
                                   float rectWidthUnits, engine::Color labelColor) {
    TextRequest r;
    if (label.richText)
        r.runs = label.Runs();
    else
        r.runs = {engine::ui::TextRun{label.text, std::nullopt}};
    r.font = label.font;
    // A font size of 36 at 0.5 pixels a unit gives 18. Tiny scales stop at 1.
    r.pixelSize = std::max(1, static_cast<int>(std::lround(label.fontSize * pixelsPerUnit)));
    // Rounded down so that lines are not fitted to more room than the rectangle has.
    r.wrapWidth = label.wrap ? static_cast<int>(std::floor(rectWidthUnits * pixelsPerUnit)) : 0;
    // Zero would switch wrapping off; one pixel puts each word on a line of its own.
    if (label.wrap && r.wrapWidth <= 0) r.wrapWidth = 1;
    // The remainder is the column: 1, 4 and 7 all give 1, centre.
    r.horizontalAlign = static_cast<int>(label.alignment) % 3;
    r.lineSpacing = label.lineSpacing;
    r.baseColor = engine::Color{labelColor.r, labelColor.g, labelColor.b, 1}.To32();
    return r;
}

TextPainter::TextPainter(SDL_Renderer* target, FontLibrary& library)
    : renderer(target), fonts(library) {}

// The separators keep neighbouring numbers apart: size 1 with width 23 must not read like size 12
// with width 3. A new field that changes the picture has to be added here too, or Paint would
// return a stale one.
std::string TextPainter::KeyOf(const TextRequest& r) {
    std::string key = r.font + '\x1f' + std::to_string(r.pixelSize) + '\x1f' +
                      std::to_string(r.wrapWidth) + '\x1f' + std::to_string(r.horizontalAlign) +
                      '\x1f' + std::to_string(r.lineSpacing) + '\x1f';
    // Appends three raw bytes, not hex digits.
    auto hex = [&key](engine::Color32 c) {
        key += static_cast<char>(c.r);
        key += static_cast<char>(c.g);
        key += static_cast<char>(c.b);
    };
    hex(r.baseColor);
    for (const auto& run : r.runs) {
        key += '\x1e';
        if (run.color) hex(run.color->To32());
        key += '\x1d';
        key += run.text;
    }
    return key;
}

std::optional<TextPicture> TextPainter::Paint(const TextRequest& request) {
    bool any = std::any_of(request.runs.begin(), request.runs.end(),
                           [](const engine::ui::TextRun& r) { return !r.text.empty(); });
    if (!any) return std::nullopt;
    std::string key = KeyOf(request);
    auto it = entries.find(key);
    if (it == entries.end()) {
        TTF_Font* font = fonts.Get(request.font, request.pixelSize);
        // No entry is stored without a font, so the next call asks for it again. A failed
        // Rasterise is stored, and is not retried while the request keeps being painted.
        if (!font) return std::nullopt;
        it = entries.emplace(std::move(key), Rasterise(request, font)).first;
        it->second.serial = ++serials;
    }
    it->second.lastFrame = frame;
    if (!it->second.texture) return std::nullopt;
    // The entry keeps the texture; the pointer holds until EndFrame drops the entry.
    return TextPicture{it->second.texture.get(), it->second.width, it->second.height,
                       it->second.serial};
}

namespace {

// The lines of a request and the size of the picture that holds them.
struct Laid {
    std::vector<Line> lines;
    int lineHeight = 1;
    int width = 0;
    int height = 0;
};

Laid Lay(const TextRequest& request, TTF_Font* font) {
    Laid laid;
    laid.lines = Wrap(Tokenise(request, font), request.wrapWidth);
    // Wrap trims only where it wraps. Lines ended by a break, and the last one, would otherwise
    // count trailing spaces when centred or right-aligned.
    for (Line& line : laid.lines) TrimTrailingSpace(line);
    laid.lineHeight =
        std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(font) * request.lineSpacing)));
    for (const Line& line : laid.lines) laid.width = std::max(laid.width, line.width);
    laid.height =
        static_cast<int>(laid.lines.size() - 1) * laid.lineHeight + TTF_FontHeight(font);
    return laid;
}

}  // namespace

TextSize MeasureText(const TextRequest& request, FontLibrary& fonts) {
    bool any = std::any_of(request.runs.begin(), request.runs.end(),
                           [](const engine::ui::TextRun& r) { return !r.text.empty(); });
    TTF_Font* font = any ? fonts.Get(request.font, request.pixelSize) : nullptr;
    if (!font) return {};
    Laid laid = Lay(request, font);
    return {laid.width, laid.height};
}

TextPainter::Entry TextPainter::Rasterise(const TextRequest& request, TTF_Font* font) {
    Entry entry;
    Laid laid = Lay(request, font);
    const std::vector<Line>& lines = laid.lines;
    int lineHeight = laid.lineHeight;
    int width = laid.width;
    int height = laid.height;
    // Text of only spaces and breaks has no width and gets an entry without a texture.
    if (width <= 0 || height <= 0) return entry;
    SurfaceHandle target(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!target) return entry;
    for (size_t n = 0; n < lines.size(); ++n) {
        const Line& line = lines[n];
        // In a picture 200 wide, a line of 120 starts at 0, 40 or 80 for left, centre and right.
        int x = (width - line.width) * request.horizontalAlign / 2;
        int y = static_cast<int>(n) * lineHeight;
        // Neighbouring tokens of one colour go through the rasteriser together, which keeps
        // the font's kerning between them.
        size_t i = 0;
        while (i < line.tokens.size()) {
            std::string text;
            int segmentWidth = 0;
            size_t j = i;
            while (j < line.tokens.size() && line.tokens[j].color == line.tokens[i].color) {
                text += line.tokens[j].text;
                segmentWidth += line.tokens[j].width;
                ++j;
            }
            BlitSegment(target.get(), font, text, line.tokens[i].color, x, y);
            // Advances by the measured token widths, the same ones the wrapping and alignment were
            // worked out with, even if the segment could not be drawn.
            x += segmentWidth;
            i = j;
        }
    }
    // A streaming ARGB8888 texture, like the engine's copies, so the offscreen renderer can
    // read it.
    entry.texture.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STREAMING, width, height));
    void* locked = nullptr;
    int pitch = 0;
    if (entry.texture && SDL_LockTexture(entry.texture.get(), nullptr, &locked, &pitch) == 0) {
        SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_ARGB8888, target->pixels, target->pitch,
                          SDL_PIXELFORMAT_ARGB8888, locked, pitch);
        SDL_UnlockTexture(entry.texture.get());
    } else {
        // Without its pixels the texture is useless, so a failed lock ends in the same error as a
        // failed creation.
        entry.texture.reset();
    }
    if (!entry.texture) {
        engine::Log::Error(std::string("frontend: cannot make a text texture: ") + SDL_GetError());
        return entry;
    }
    SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
    entry.width = width;
    entry.height = height;
    return entry;
}

void TextPainter::EndFrame() {
    for (auto it = entries.begin(); it != entries.end();) {
        // With keepFrames 120, a picture last painted in frame 10 goes at the end of frame 131.
        // The counter moves on only after this loop, so lastFrame is never ahead of it.
        if (frame - it->second.lastFrame > static_cast<uint64_t>(keepFrames))
            it = entries.erase(it);
        else
            ++it;
    }
    ++frame;
}

}  // namespace frontend
