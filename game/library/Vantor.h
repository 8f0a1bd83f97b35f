#pragma once
// Colour logging: one informational log line wrapped in a colour tag, so the log console and
// the development console show it in colour.
//
//   Vantor::Log("saved", engine::Color(1, 0.5f, 0));   // "<color=#FF7F00>saved</color>"
//
// Each channel is multiplied by 255, truncated and written as two upper-case hex digits; a
// channel outside 0..1 is clamped first, so the tag always has six digits. No colour means
// white. The highlight object is the entry's context; our log has no context field, so it
// is accepted for the callers' sake and not written.
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"

namespace Vantor {

void Log(const std::string& message, std::optional<engine::Color> color = std::nullopt,
         const engine::GameObject* highlight = nullptr);

// The text Log writes.
std::string ColorTagged(const std::string& message, std::optional<engine::Color> color);

}  // namespace Vantor
