// Which skin the gift box and the special offer draw, on small catalogues.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/content/TattooGunSkinConfig.h"
#include "game/economy/GiftSelection.h"

namespace {

// Skin i gets the name "SKIN i" and an icon whose last path part is "TG_i", so an owned set of
// {"TG_1"} in the table below marks the skin at index 1.
TattooGunSkinConfig Catalogue(const std::vector<UnlockType>& types) {
    TattooGunSkinConfig config;
    for (size_t i = 0; i < types.size(); ++i) {
        TattooSkinData skin;
        skin.name = "SKIN " + std::to_string(i);
        skin.skinIcon = DynamicSprite("Guns/Icons/TG_" + std::to_string(i));
        skin.unlockType = types[i];
        config.tattooGunSkins.push_back(skin);
    }
    return config;
}

struct SelectionCase {
    const char* what;
    std::vector<UnlockType> catalogue;
    std::set<std::string> owned;
    // Indices that may be offered; empty: nothing is.
    std::set<int> offered;
};

}  // namespace

TEST(GiftSelection, OffersAnUnownedSkinOfTheWantedTypeOrNothing) {
    using U = UnlockType;
    const SelectionCase cases[] = {
        {"no gift skin at all", {U::Currency, U::Unique, U::RewardedAd}, {}, {}},
        {"an empty catalogue", {}, {}, {}},
        {"one gift skin, not owned", {U::Currency, U::Gift, U::Unique}, {"TG_0"}, {1}},
        {"one gift skin, owned", {U::Currency, U::Gift, U::Unique}, {"TG_1"}, {}},
        {"two gift skins, none owned", {U::Gift, U::Currency, U::Gift}, {}, {0, 2}},
        {"two gift skins, one owned", {U::Gift, U::Currency, U::Gift}, {"TG_2"}, {}},
    };
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(c.what);
        TattooGunSkinConfig catalogue = Catalogue(c.catalogue);
        // Ownership is looked up by icon name, as in the saved record, and not by the skin's
        // display name.
        auto owned = [&c](const std::string& icon) { return c.owned.count(icon) > 0; };
        // The draw depends on the random source, so five seeds are tried and the result is
        // compared with the set of allowed indices, not with one fixed index.
        for (uint64_t seed = 1; seed <= 5; ++seed) {
            engine::Random random(seed);
            std::optional<int> gift =
                GiftSelection::Select(catalogue, UnlockType::Gift, owned, random);
            if (c.offered.empty()) {
                // The message is evaluated only when the expectation fails, so *gift is read only
                // if there is a value.
                EXPECT_FALSE(gift.has_value()) << "offered " << *gift;
            } else {
                // This has to be an ASSERT: the next line dereferences the optional.
                ASSERT_TRUE(gift.has_value());
                EXPECT_EQ(c.offered.count(*gift), 1u) << *gift;
            }
        }
    }
}
