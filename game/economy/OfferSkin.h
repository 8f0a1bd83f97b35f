#pragma once
// What the gift box and the special offer share about their skin: drawing it from the catalogue
// against the owned skins, and showing its icon and name.
#include <optional>
#include <string>

#include "game/content/UnlockType.h"

namespace engine {
class Random;
namespace ui {
class Image;
class Label;
}  // namespace ui
}  // namespace engine

namespace OfferSkin {

// The skin to offer, or none (no catalogue, no skin of that type, or the draw hit an owned one).
std::optional<int> Draw(UnlockType wanted, engine::Random& random);
// The skin's icon and display name into the pop-up.
void Present(int index, engine::ui::Image* icon, engine::ui::Label* name);
// Owns and equips the catalogue skin at index through the gun-skin controller.
void Grant(int index);

}  // namespace OfferSkin
