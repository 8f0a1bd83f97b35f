/*
 * Checks how Wallet loads, changes, saves and announces its two currencies, mostly on an in-memory
 * store and once on a real folder to cover a restart. A wallet takes its changes from AddToWallet
 * and SubstractFromWallet messages, so the bus must be started before the wallet's Init, and
 * starting a new bus is how a test detaches an old wallet. Cash is stored as text and can exceed
 * 32 bits, while premium is stored as an int.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/TempFolder.h"
#include "game/base/GameEvents.h"
#include "game/base/SaveKeys.h"
#include "game/base/Wallet.h"

namespace {

using Events = GameEvents;
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

// A bus, a store and a listener for UpdatedWallet; the wallet is loaded by Load().
struct WalletTest : ::testing::Test {
    // Declared before the wallet so that it is destroyed after it.
    std::unique_ptr<engine::KeyValueStore> store = engine::KeyValueStore::OpenInMemory();
    std::unique_ptr<Wallet> wallet;
    std::vector<Events::UpdatedWallet> updates;
    engine::Connections listening;

    void SetUp() override {
        GameEvents::Init();
        // Has to follow Init, because subscriptions belong to the bus that is current when they
        // are made.
        GameEvents::Receive<Events::UpdatedWallet>().Subscribe(
            listening, [this](const Events::UpdatedWallet& m) { updates.push_back(m); });
    }
    void TearDown() override { GameEvents::Dispose(); }

    Wallet& Load() {
        // Replaces any earlier wallet. Values a test wants loaded must be in the store before this
        // call.
        wallet = std::make_unique<Wallet>();
        wallet->Init(*store);
        return *wallet;
    }
    // The fallback text marks a missing key, which no saved amount could be mistaken for.
    std::string SavedCash() const { return store->GetString("StandardCurrency", "<absent>"); }
};

TEST_F(WalletTest, AFreshInstallStartsWithTheCurrencySettingAndWritesNothing) {
    Wallet& w = Load();
    EXPECT_EQ(w.standardCurrency.Value(), 100);
    EXPECT_EQ(w.premiumCurrency.Value(), 0);
    // The 100 comes from the setting and not from the store: loading leaves both keys absent.
    EXPECT_FALSE(store->HasKey("StandardCurrency"));
    EXPECT_FALSE(store->HasKey("PremiumCurrency"));
}

// One change to a wallet that starts with the given cash and a premium of 5; add picks which of
// the two messages is published.
struct Change {
    const char* what;
    int64_t start;
    bool add;
    int64_t standard;
    int32_t premium;
    int64_t expectStandard;
    int32_t expectPremium;
};

TEST_F(WalletTest, EveryAddOrSubtractSavesAndAnnouncesTheNewCashWithPremiumZero) {
    // Negative amounts count as nothing in both directions, so adding -50 and -3 leaves 100 and 5.
    // Adding 10 to kMax - 1 stops at kMax instead of wrapping to a negative number.
    const Change cases[] = {
        {"add nothing", 100, true, 0, 0, 100, 5},
        {"add a negative amount", 100, true, -50, -3, 100, 5},
        {"add cash and premium", 100, true, 50, 3, 150, 8},
        {"subtract exactly the price", 120, false, 120, 0, 0, 5},
        {"subtract a negative amount", 100, false, -5, 0, 100, 5},
        {"add past the 64-bit limit", kMax - 1, true, 10, 0, kMax, 5},
    };
    for (const Change& c : cases) {
        SCOPED_TRACE(c.what);
        store->SetString("StandardCurrency", std::to_string(c.start));
        store->SetInt("PremiumCurrency", 5);
        updates.clear();
        Wallet& w = Load();
        // Removed after loading, so the saved cash checked below can only come from the change
        // itself, even in the cases where the amount stays the same.
        store->DeleteKey("StandardCurrency");

        if (c.add)
            GameEvents::Publish(Events::AddToWallet{c.standard, c.premium});
        else
            GameEvents::Publish(Events::SubstractFromWallet{c.standard, c.premium});

        EXPECT_EQ(w.standardCurrency.Value(), c.expectStandard);
        EXPECT_EQ(w.premiumCurrency.Value(), c.expectPremium);
        EXPECT_EQ(SavedCash(), std::to_string(c.expectStandard));
        EXPECT_EQ(store->GetInt("PremiumCurrency"), c.expectPremium);
        // Exactly one announcement per message, also when nothing changed. It carries the new cash
        // total, not the difference.
        ASSERT_EQ(updates.size(), 1u);
        EXPECT_EQ(updates[0].standard, c.expectStandard);
        EXPECT_EQ(updates[0].premium, 0);
        GameEvents::Init();  // drop this wallet's handlers before the next case
        // The test's own listener went with the old bus too, so it is subscribed again.
        GameEvents::Receive<Events::UpdatedWallet>().Subscribe(
            listening, [this](const Events::UpdatedWallet& m) { updates.push_back(m); });
    }
}

TEST(WalletRestart, CashAboveTwoToThe31SurvivesARestartExactly) {
    storagetest::TempFolder folder;
    GameEvents::Init();
    {
        auto store = engine::KeyValueStore::Open(folder.Path());
        // Three billion is above 2147483647, the largest signed 32-bit value.
        store->SetString("StandardCurrency", "3000000000");
        Wallet wallet;
        wallet.Init(*store);
        EXPECT_EQ(wallet.standardCurrency.Value(), 3'000'000'000LL);
        GameEvents::Publish(Events::AddToWallet{5, 0});
    }
    // The first wallet is gone by now; a new bus drops the handlers it had subscribed.
    GameEvents::Init();
    auto reopened = engine::KeyValueStore::Open(folder.Path());
    // Read before the second wallet loads, so this checks what reached the disk: 3000000000 + 5.
    EXPECT_EQ(reopened->GetString("StandardCurrency"), "3000000005");
    Wallet again;
    again.Init(*reopened);
    EXPECT_EQ(again.standardCurrency.Value(), 3'000'000'005LL);
    GameEvents::Dispose();
}

TEST_F(WalletTest, UnreadableSavedCashFallsBackAndStaysInTheStoreUntilTheCashChanges) {
    // The reading is strict: trailing letters, a leading space and a plus sign are all refused,
    // and so is a number of 20 digits, which exceeds the 64-bit range.
    for (const char* text : {"abc", "12x", "", " 5", "+5", "99999999999999999999"}) {
        SCOPED_TRACE(std::string("saved text \"") + text + "\"");
        store->SetString("StandardCurrency", text);
        store->SetInt("PremiumCurrency", 4);
        std::vector<engine::LogKind> kinds;
        int id = engine::Log::AddListener(
            [&](engine::LogKind kind, const std::string&) { kinds.push_back(kind); });
        Wallet& w = Load();
        // Removed right after loading, so kinds holds just what the load logged.
        engine::Log::RemoveListener(id);

        EXPECT_EQ(kinds, std::vector<engine::LogKind>{engine::LogKind::Error});
        EXPECT_EQ(w.standardCurrency.Value(), 100);
        // Bad cash text does not affect the premium, which still loads as saved.
        EXPECT_EQ(w.premiumCurrency.Value(), 4);

        // An interstitial check saves, and an add of nothing changes no cash: text kept.
        w.SaveCurrency();
        GameEvents::Publish(Events::AddToWallet{0, 1});
        EXPECT_EQ(SavedCash(), text);
        // The premium is saved, 4 + 1, even while the cash text is being preserved.
        EXPECT_EQ(store->GetInt("PremiumCurrency"), 5);

        GameEvents::Publish(Events::AddToWallet{10, 0});
        // The first real change starts from the fallback, 100 + 10, and only then overwrites the
        // unreadable text.
        EXPECT_EQ(SavedCash(), "110");
        EXPECT_FALSE(w.savedCashUnreadable());
        // Drops this wallet's handlers before the next text is tried.
        GameEvents::Init();
    }
}

TEST(WalletLabel, TheCashLabelIsTheCurrencyFormatWithoutItsSign) {
    engine::Platform platform;
    EXPECT_EQ(Wallet::CashLabelText(platform, 1234), "1,234");
    EXPECT_EQ(Wallet::CashLabelText(platform, 0), "0");
    // Only the currency sign is removed; the minus of a negative amount and the thousands
    // separator stay.
    EXPECT_EQ(Wallet::CashLabelText(platform, -1234), "-1,234");
}

}  // namespace
