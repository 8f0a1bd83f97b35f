/*
 * ColorTagged builds the coloured text, with Channel turning each float into a byte, and Log sends
 * the result to the engine log.
 */
#include "game/library/Vantor.h"

#include <cstdio>

#include "engine/core/Log.h"

namespace Vantor {

namespace {
int Channel(float value) {
    float scaled = value * 255.0f;
    if (!(scaled > 0)) return 0;  // also NaN
    if (scaled > 255) return 255;
    return static_cast<int>(scaled);
}
}  // namespace

std::string ColorTagged(const std::string& message, std::optional<engine::Color> color) {
    engine::Color c = color.value_or(engine::Color::White());
    // The tag is 15 characters plus the terminator, which fills the buffer exactly.
    char tag[16];
    std::snprintf(tag, sizeof tag, "<color=#%02X%02X%02X>", Channel(c.r), Channel(c.g),
                  Channel(c.b));
    return tag + message + "</color>";
}

void Log(const std::string& message, std::optional<engine::Color> color,
         const engine::GameObject*) {
    engine::Log::Info(ColorTagged(message, color));
}

}  // namespace Vantor
