#pragma once
// Every key of the saved progress, with its type and the default a missing key reads as.
// Nothing else in the game writes a key's text: read and write through these.
//
//   int group = SaveKeys::CurGroup.Read(store);
//   SaveKeys::RVWatched.Write(store, count + 1);
//
// Values are written through the moment they change; there is no copy to flush. Flags are
// ints, 1 = on and 0 = off unless the key says otherwise. Where a key is read with more than
// one default, the other defaults are named constants beside it.
#include <limits>
#include <string>

#include "engine/storage/KeyValueStore.h"

struct SaveKeys {
    struct Int {
        const char* key;
        int defaultValue;

        int Read(const engine::KeyValueStore& store) const {
            return store.GetInt(key, defaultValue);
        }
        void Write(engine::KeyValueStore& store, int value) const { store.SetInt(key, value); }
        bool Exists(const engine::KeyValueStore& store) const { return store.HasKey(key); }
    };
    // A choice the player made (settings, consent). A row that holds something other than an
    // int (a string, a hand-edited value) is logged once per key and read as `unreadable`: the
    // key's default for the settings, but 0 for a consent, so a withheld consent is never
    // read as given.
    struct Setting {
        const char* key;
        int defaultValue;
        int unreadable;

        int Read(const engine::KeyValueStore& store) const;
        void Write(engine::KeyValueStore& store, int value) const { store.SetInt(key, value); }
        bool Exists(const engine::KeyValueStore& store) const { return store.HasKey(key); }
    };
    struct String {
        const char* key;
        const char* defaultValue;

        std::string Read(const engine::KeyValueStore& store) const {
            return store.GetString(key, defaultValue);
        }
        void Write(engine::KeyValueStore& store, const std::string& value) const {
            store.SetString(key, value);
        }
        bool Exists(const engine::KeyValueStore& store) const { return store.HasKey(key); }
    };

    // --- Game hub ---------------------------------------------------------------------------
    // 1 = the seasonal-event tattoo groups are in use; set to 0 at every start of the game.
    static constexpr Int SeasonEvent{"SeasonEvent", 0};
    static constexpr Int CurGroup{"CurGroup", 0};
    static constexpr Int CurLvl{"CurLvl", -1};
    static constexpr Int CurSeasonGroup{"CurSeasonGroup", 0};
    static constexpr Int CurSeasonLvl{"CurSeasonLvl", -1};
    // Rewarded videos that granted their reward.
    static constexpr Int RVWatched{"RVWatched", 0};

    // --- Wallet -----------------------------------------------------------------------------
    // Decimal text of a 64-bit integer; the default is the wallet's `currency` setting.
    static constexpr String StandardCurrency{"StandardCurrency", "100"};
    static constexpr Int PremiumCurrency{"PremiumCurrency", 0};

    // --- Audio and haptics ------------------------------------------------------------------
    static constexpr Setting MusicVolume{"MusicVolume", 1, 1};
    static constexpr Setting EffectsVolume{"EffectsVolume", 1, 1};
    // 1 = haptics on; any other value is off.
    static constexpr Setting Vibration{"Vibration", 1, 1};

    // --- Tattoo and request catalogues ------------------------------------------------------
    // 1 = the current group is exhausted and its tattoos come at random.
    static constexpr Int RND{"RND", 0};
    // Read only: the VIP tattoo index to avoid.
    static constexpr Int PrevVip{"PrevVip", -1};
    static constexpr Int RequestTat{"RequestTat", 0};

    // --- Customer flow, canvas, drawing screen ----------------------------------------------
    static constexpr Int ActualGroup{"ActualGroup", 0};
    // Absent until the canvas first starts, which creates it with 0.
    static constexpr Int NumOfGames{"NumOfGames", 0};
    static constexpr Int PainOB{"PainOB", 0};
    // 1 = the drawing screen's controls are laid out for the left hand.
    static constexpr Setting LeftHandControl{"LeftHandControl", 0, 0};
    // 1 = every ink wears its symbol: on the colour buttons, and as a faint pattern in the
    // regions of the wanted tattoo in the speech bubble and of the drawing screen's outline.
    static constexpr Setting InkSymbols{"InkSymbols", 0, 0};

    // --- Results, day end, offers -----------------------------------------------------------
    static constexpr Int TotalStars{"TotalStars", 0};
    // 0 and 1 select the two onboarding tattoos.
    static constexpr Int LvlDone{"LvlDone", 0};
    static constexpr Int GamesPlayed{"GamesPlayed", 0};
    static constexpr Int NewDay{"NewDay", 0};
    static constexpr Int VIP{"VIP", 0};
    static constexpr Int GiftBox{"GiftBox", 0};
    static constexpr Int CurrentDay{"CurrentDay", 1};
    // Read only: the base of the tip jar.
    static constexpr Int JobPay{"JobPay", 100};
    static constexpr Int SpecialOffer{"SpecialOffer", 0};

    // --- Store upgrades and gun skins -------------------------------------------------------
    static constexpr Int StoreUpgrade{"StoreUpgrade", 0};
    static constexpr Int UpgradeOBDone{"UpgradeOBDone", 0};
    // Absent until the first free upgrade was taken: when the next one unlocks.
    static constexpr String nxtStrUpgrd{"nxtStrUpgrd", ""};
    static constexpr String SelectedTattooSkin{"SelectedTattooSkin", "THE NOOB"};
    // Absent until a skin is owned: the owned skins as compact JSON.
    static constexpr String TattooSkinsData{"TattooSkinsData", ""};
    // Obsolete, of either type: migrated and deleted at start-up.
    static constexpr const char* TattooSkin = "TattooSkin";

    // --- Services ---------------------------------------------------------------------------
    static constexpr Int RewardedAdsWatched{"RewardedAdsWatched", 0};
    // While 0, no analytics event and no attribution milestone is sent.
    static constexpr Setting AnalyticsConsent{"AnalyticsConsent", 1, 0};
    // 1 = personalised advertising allowed.
    static constexpr Setting AdvertisingConsent{"AdvertisingConsent", 1, 0};
    // 1 once the player left the consent flow by accepting all or continuing without consent.
    static constexpr Setting ConsentDialogDisplayed{"ConsentDialogDisplayed", 0, 0};
    // 1 asks the consent scene to open straight on the data settings.
    static constexpr Setting DirectToDataControl{"DirectToDataControl", 0, 0};

    // Counters ("TotalStars", "GamesPlayed", "LvlDone") stop at the 32-bit limits instead of
    // wrapping around.
    static int Saturated(long long value) {
        if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
        if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
        return static_cast<int>(value);
    }
    static int AddSaturating(int value, int amount) {
        return Saturated(static_cast<long long>(value) + amount);
    }

    // --- Keys built at run time -------------------------------------------------------------
    // A tattoo's progress lives under its reference picture's name (TattooData::tattoo.Name()):
    // negative = not completed, 0 to 3 = completed with that many stars at best. Each reader
    // states its own default.
    static constexpr int TattooSearchDefault = -2;  // the customer flow's search
    static constexpr int TattooMarkDefault = 0;     // the flow's marking step, the results
    static constexpr int TattooBookDefault = -3;    // the tattoo book
    static constexpr int TattooNotCompleted = -3;   // what the book and the flow write

    // "Page{n}" with n = page index + 1: 1 = the book page was opened by a rewarded video.
    static std::string Page(int pageIndex) { return "Page" + std::to_string(pageIndex + 1); }
    // Rewarded videos watched toward a gun skin, by the skin's display name; default 0.
    static std::string SkinAdsWatched(const std::string& displayName) {
        return displayName + "_AdsWatched";
    }
    static constexpr int SkinAdsWatchedDefault = 0;
};
