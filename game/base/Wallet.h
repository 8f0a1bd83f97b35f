#pragma once
// The player's money: standard cash (64-bit) and a premium currency the game keeps but never
// changes. Owned by the hub; other code changes it only through the AddToWallet and
// SubstractFromWallet messages and reads the two values directly.
//
// Saved text under "StandardCurrency" that is not a decimal 64-bit integer is reported once
// and the cash falls back to the `currency` setting for this run; the unreadable text stays
// in the store untouched (the player or a support engineer can still recover it) until the
// player's cash actually changes, when the new amount replaces it. Premium is saved as usual.
//
// Amounts saturate at the limits of their type instead of wrapping around.
#include <cstdint>
#include <string>

#include "engine/core/Platform.h"
#include "engine/core/Signal.h"
#include "engine/storage/KeyValueStore.h"
#include "game/base/GameEvents.h"
#include "game/base/ObservableValue.h"
#include "game/base/SaveKeys.h"

class Wallet {
public:
    Wallet() = default;
    // The bus handlers hold this wallet's address.
    Wallet(const Wallet&) = delete;
    Wallet& operator=(const Wallet&) = delete;

    // Starting cash of a fresh install, as decimal text.
    std::string currency = SaveKeys::StandardCurrency.defaultValue;
    ObservableValue<int64_t> standardCurrency;
    ObservableValue<int32_t> premiumCurrency;

    // Loads the money from the store, then subscribes AddToWallet and SubstractFromWallet in
    // that order. The store must outlive the wallet.
    void Init(engine::KeyValueStore& store);
    void InitializeCurrency();
    // Writes both values (see above for unreadable saved cash).
    void SaveCurrency();

    void OnAddToWallet(const GameEvents::AddToWallet& message);
    void OnSubstractFromWallet(const GameEvents::SubstractFromWallet& message);

    // True while the saved cash text could not be read and is being left as it was.
    bool savedCashUnreadable() const { return keepUnreadableText; }

    // The home screen's cash label: the amount in the device's currency format with no
    // decimals, without the currency sign (1234 -> "1,234" in English).
    static std::string CashLabelText(const engine::Platform& platform, int64_t amount);

    // Decimal text of a 64-bit integer: an optional leading minus, digits, nothing else.
    static bool ParseCash(const std::string& text, int64_t& out);

private:
    void Changed();

    engine::KeyValueStore* store = nullptr;
    bool keepUnreadableText = false;
    // The wallet messages' handlers; they go with the wallet.
    engine::Connections subscriptions;
};
