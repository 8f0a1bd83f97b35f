/*
 * Cuts label text into coloured runs in three passes over one token list. Tokenise splits the
 * source into text and possible tags, MarkActiveTags decides which tags take effect, and
 * ParseColorTags turns the rest into runs. Tokens hold positions in the source, so a tag that
 * takes no effect can be shown exactly as written.
 */
#include "engine/ui/RichText.h"

#include <cctype>

namespace engine::ui {

namespace {

constexpr std::string_view OpenPrefix = "<color=#";
constexpr std::string_view CloseTag = "</color>";

// Tokens cover the source in order without gaps; end is one past the last character.
struct Token {
    enum class Kind { Text, Open, Close } kind = Kind::Text;
    size_t begin = 0, end = 0;  // the characters of the source it stands for
    Color color;
    bool active = false;  // a tag that takes effect; otherwise shown as text
};

// Reads "<color=#RRGGBB>" or "<color=#RRGGBBAA>" at the start of rest; 0 when it is not one.
size_t OpenTagLength(std::string_view rest, Color& color) {
    if (rest.substr(0, OpenPrefix.size()) != OpenPrefix) return 0;
    size_t digits = 0;
    while (OpenPrefix.size() + digits < rest.size() &&
           std::isxdigit(static_cast<unsigned char>(rest[OpenPrefix.size() + digits])))
        ++digits;
    size_t close = OpenPrefix.size() + digits;
    // The digit run must be exactly 6 or 8 long with '>' right after it, so seven digits, or text
    // cut off before the '>', is no tag.
    if ((digits != 6 && digits != 8) || close >= rest.size() || rest[close] != '>') return 0;
    auto parsed = Color::FromHex(std::string(rest.substr(OpenPrefix.size(), digits)));
    if (!parsed) return 0;
    color = *parsed;
    // The length includes the '>': "<color=#FF0000>" has 8 prefix characters and 6 digits, so
    // close is 14 and the result is 15.
    return close + 1;
}

std::vector<Token> Tokenise(std::string_view text) {
    std::vector<Token> tokens;
    size_t textStart = 0, i = 0;
    auto flushText = [&](size_t upTo) {
        if (upTo > textStart) tokens.push_back({Token::Kind::Text, textStart, upTo, {}, false});
    };
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        Color color;
        std::string_view rest = text.substr(i);
        if (size_t n = OpenTagLength(rest, color)) {
            flushText(i);
            tokens.push_back({Token::Kind::Open, i, i + n, color, false});
            i += n;
            textStart = i;
        } else if (rest.substr(0, CloseTag.size()) == CloseTag) {
            flushText(i);
            tokens.push_back({Token::Kind::Close, i, i + CloseTag.size(), {}, false});
            i += CloseTag.size();
            textStart = i;
        } else {
            // textStart stays where it was, so this '<' joins the text around it in one token.
            ++i;
        }
    }
    flushText(text.size());
    return tokens;
}

// Pairs the tags; only outermost matched pairs become active.
void MarkActiveTags(std::vector<Token>& tokens) {
    std::vector<size_t> open;
    std::vector<bool> matched(tokens.size(), false);
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == Token::Kind::Open) {
            open.push_back(i);
        } else if (tokens[i].kind == Token::Kind::Close && !open.empty()) {
            // A closing tag takes the latest opening tag still waiting. With two opening tags and
            // one closing tag, the second pairs up and colours the text, while the first stays
            // unmatched and is shown.
            matched[open.back()] = matched[i] = true;
            open.pop_back();
        }
    }
    // Matched pairs nest properly, so a depth count tells the outermost ones.
    int depth = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (!matched[i]) continue;
        // The depth is tested before it rises here and after it falls for a closing tag, so both
        // ends of an outermost pair see 0.
        if (tokens[i].kind == Token::Kind::Open) tokens[i].active = depth++ == 0;
        if (tokens[i].kind == Token::Kind::Close) tokens[i].active = --depth == 0;
    }
}

}  // namespace

std::vector<TextRun> ParseColorTags(std::string_view text) {
    std::vector<Token> tokens = Tokenise(text);
    MarkActiveTags(tokens);
    std::vector<TextRun> runs;
    std::optional<Color> current;
    for (const Token& t : tokens) {
        if (t.active) {
            // Active pairs never lie inside one another, so a closing tag can go straight back to
            // the label's own colour without a stack.
            current = t.kind == Token::Kind::Open ? std::optional<Color>(t.color) : std::nullopt;
            continue;
        }
        std::string_view piece = text.substr(t.begin, t.end - t.begin);
        // Inactive tags arrive here as separate tokens, and this joins them to the text beside
        // them.
        if (!runs.empty() && runs.back().color == current)
            runs.back().text.append(piece);
        else
            runs.push_back({std::string(piece), current});
    }
    return runs;
}

std::string StripColorTags(std::string_view text) {
    std::string plain;
    // Going through the same parser keeps the plain text identical to what the runs show.
    for (const TextRun& run : ParseColorTags(text)) plain += run.text;
    return plain;
}

}  // namespace engine::ui
