/*
 * Checks lookups on configs filled by hand, without reading asset files. Skins are found by index
 * or name, requests are served in turn through an index the caller keeps, and responses are drawn
 * at random from the list of their kind. A lookup with no match gives a default skin, null or no
 * response.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "game/content/TattooGunSkinConfig.h"
#include "game/content/TattooRequestConfig.h"

namespace {

TattooSkinData Skin(const std::string& name, int price) {
    TattooSkinData skin;
    skin.name = name;
    // The icon's file carries the skin's name, so Name() on the icon shows which skin a lookup
    // returned.
    skin.skinIcon = DynamicSprite("Resources/Guns/Icons/" + name + ".png");
    skin.price = price;
    return skin;
}

TEST(TattooGunSkinConfig, LooksSkinsUpByIndexAndByFirstMatchingName) {
    TattooGunSkinConfig config;
    // Two skins share a name but not a price, so the price tells which one matched.
    config.tattooGunSkins = {Skin("NOOB", 0), Skin("COIL", 1500), Skin("COIL", 9)};
    EXPECT_EQ(config.Count(), 3);
    EXPECT_EQ(config.GetSkin(1).price, 1500);
    EXPECT_EQ(config.GetSkin("COIL").price, 1500);
    EXPECT_EQ(config.GetSkin("COIL").skinIcon.Name(), "COIL");

    // Index 3 is one past the last of three skins; a failed lookup yields a skin with default
    // values.
    for (const TattooSkinData& none : {config.GetSkin(""), config.GetSkin(3)}) {
        EXPECT_EQ(none.name, "");
        EXPECT_EQ(none.skin.path, "");
        EXPECT_EQ(none.skinIcon.path, "");
        EXPECT_EQ(none.unlockType, UnlockType::Currency);
        EXPECT_EQ(none.price, 0);
        EXPECT_EQ(none.adsToUnlock, 0);
    }
}

RequestData Request(const std::string& title) {
    RequestData request;
    request.requestTitle = title;
    // The three file names differ by one letter, which later reveals the order of the tattoos.
    request.perfectTattoo.dataConfig.tattooData.tattoo = DynamicSprite("Resources/T/p.png");
    request.goodTattoo.dataConfig.tattooData.tattoo = DynamicSprite("Resources/T/g.png");
    request.badTattoo.dataConfig.tattooData.tattoo = DynamicSprite("Resources/T/b.png");
    return request;
}

TEST(TattooRequestConfig, ServesRequestsInListOrderCyclically) {
    TattooRequestConfig config;
    config.tattoos = {Request("a"), Request("b"), Request("c")};
    int requestTat = 0;
    std::string titles;
    std::vector<int> stored;
    for (int i = 0; i < 4; ++i) {
        // The call returns the entry at the index and moves the caller's variable on to the next:
        // 0 gives "a" and stores 1, while 2 gives "c" and wraps to 0.
        titles += config.GetTattoo(requestTat)->Title();
        stored.push_back(requestTat);
    }
    EXPECT_EQ(titles, "abca");
    EXPECT_EQ(stored, (std::vector<int>{1, 2, 0, 1}));

    // A saved index from a longer list wraps instead of reading past the end.
    requestTat = 7;
    // 7 modulo 3 is 1, hence "b", and the stored index becomes 2.
    EXPECT_EQ(config.GetTattoo(requestTat)->Title(), "b");
    EXPECT_EQ(requestTat, 2);

    TattooRequestConfig empty;
    // An empty list gives null; there is no length to wrap by.
    EXPECT_EQ(empty.GetTattoo(requestTat), nullptr);
}

TEST(TattooRequestConfig, ARequestListsItsPerfectGoodAndBadTattooInThatOrder) {
    std::array<TattooData, 3> tattoos = Request("a").Tattoos();
    EXPECT_EQ(tattoos[0].tattoo.Name(), "p");
    EXPECT_EQ(tattoos[1].tattoo.Name(), "g");
    EXPECT_EQ(tattoos[2].tattoo.Name(), "b");
}

TEST(TattooRequestConfig, ResponsesComeFromTheListOfTheirKind) {
    TattooRequestConfig config;
    config.perfectResponses = {"p1", "p2"};
    config.goodResponses = {"g1", "g2", "g3"};
    config.badResponses = {};
    engine::Random random(6);
    std::set<std::string> perfect, good;
    for (int i = 0; i < 100; ++i) {
        perfect.insert(*config.GetResponse(Reponse::Perfect, random));
        good.insert(*config.GetResponse(Reponse::Good, random));
    }
    // Set equality checks both ways: each response turned up within the 100 draws, and none came
    // from another list.
    EXPECT_EQ(perfect, (std::set<std::string>{"p1", "p2"}));
    EXPECT_EQ(good, (std::set<std::string>{"g1", "g2", "g3"}));
    EXPECT_FALSE(config.GetResponse(Reponse::Bad, random));
    EXPECT_FALSE(config.GetResponse(static_cast<Reponse>(3), random));
}

}  // namespace
