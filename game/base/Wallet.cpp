/*
 * Holds two money balances and keeps the store, the screen and listeners in step with them. Init
 * loads both balances before it subscribes the message handlers, so no payout or purchase lands on
 * an amount that loading would then overwrite. Each handler changes the observable values, decides
 * whether unreadable saved text may now be replaced, and ends in Changed, which saves first and
 * only then refreshes the upgrade notification and publishes the new cash.
 */
#include "game/base/Wallet.h"

#include <charconv>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Label.h"
#include "game/base/GameManager.h"

namespace {

template <class T>
T SaturatingAdd(T value, T amount) {
    // Testing against max - amount keeps the test itself from overflowing: for int32_t and an
    // amount of 10, values above 2147483637 give 2147483647.
    if (amount > 0 && value > std::numeric_limits<T>::max() - amount)
        return std::numeric_limits<T>::max();
    return static_cast<T>(value + amount);
}

template <class T>
T SaturatingSubtract(T value, T amount) {
    // The floor is the type's minimum, not zero: 50 less 80 gives -30.
    if (amount > 0 && value < std::numeric_limits<T>::min() + amount)
        return std::numeric_limits<T>::min();
    return static_cast<T>(value - amount);
}

}  // namespace

bool Wallet::ParseCash(const std::string& text, int64_t& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    int64_t value = 0;
    auto [end, error] = std::from_chars(first, last, value);
    // from_chars stops at the first character it can't use, so "12abc" yields 12 with end short of
    // last and is refused. On failure `out` keeps its old value.
    if (error != std::errc() || end != last || text.empty()) return false;
    out = value;
    return true;
}

void Wallet::Init(engine::KeyValueStore& kv) {
    store = &kv;
    InitializeCurrency();
    // A second Init would otherwise leave two sets of handlers and count each message twice.
    subscriptions.Clear();
    GameEvents::Receive<GameEvents::AddToWallet>().Subscribe(
        subscriptions, [this](const GameEvents::AddToWallet& m) { OnAddToWallet(m); });
    GameEvents::Receive<GameEvents::SubstractFromWallet>().Subscribe(
        subscriptions,
        [this](const GameEvents::SubstractFromWallet& m) { OnSubstractFromWallet(m); });
}

void Wallet::InitializeCurrency() {
    if (!store) return;
    std::string saved = store->GetString(SaveKeys::StandardCurrency.key, currency);
    int64_t standard = 0;
    keepUnreadableText = false;
    if (!ParseCash(saved, standard)) {
        // Without the key, the text that failed was the currency setting itself, so there is
        // nothing to preserve and the next save may write.
        keepUnreadableText = store->HasKey(SaveKeys::StandardCurrency.key);
        engine::Log::Error(std::string("wallet: saved cash \"") + saved + "\" under \"" +
                           SaveKeys::StandardCurrency.key +
                           "\" is not a whole number; starting from \"" + currency +
                           "\" and keeping the saved text until the cash changes");
        if (!ParseCash(currency, standard)) {
            engine::Log::Error("wallet: the currency setting \"" + currency +
                               "\" is not a whole number either; starting from 0");
            standard = 0;
        }
    }
    standardCurrency.SetValue(standard);
    premiumCurrency.SetValue(SaveKeys::PremiumCurrency.Read(*store));
}

void Wallet::SaveCurrency() {
    if (!store) return;
    // Groups both writes into one commit.
    engine::KeyValueStore::Transaction cash(*store, "the cash");
    if (!keepUnreadableText)
        SaveKeys::StandardCurrency.Write(*store, std::to_string(standardCurrency.Value()));
    SaveKeys::PremiumCurrency.Write(*store, premiumCurrency.Value());
}

void Wallet::OnAddToWallet(const GameEvents::AddToWallet& message) {
    int64_t standardBefore = standardCurrency.Value();
    if (message.standard > 0)
        standardCurrency.SetValue(SaturatingAdd(standardBefore, message.standard));
    if (message.premium > 0)
        premiumCurrency.SetValue(SaturatingAdd(premiumCurrency.Value(), message.premium));
    // Compares amounts, not the message: a premium-only payout, or one at the upper limit, leaves
    // the cash equal and the unreadable text in place.
    if (standardCurrency.Value() != standardBefore) keepUnreadableText = false;
    Changed();
}

void Wallet::OnSubstractFromWallet(const GameEvents::SubstractFromWallet& message) {
    int64_t standardBefore = standardCurrency.Value();
    if (message.standard > 0)
        standardCurrency.SetValue(SaturatingSubtract(standardBefore, message.standard));
    if (message.premium > 0)
        premiumCurrency.SetValue(SaturatingSubtract(premiumCurrency.Value(), message.premium));
    if (standardCurrency.Value() != standardBefore) keepUnreadableText = false;
    // A purchase shows the cash left at once; payouts count the label up themselves.
    if (GameManager* hub = GameManager::Instance)
        if (engine::ui::Label* label = GameManager::CurrencyLabel(hub->HomeOverlayView()))
            label->text = CashLabelText(hub->GetEngine().platform(), standardCurrency.Value());
    Changed();
}

void Wallet::Changed() {
    SaveCurrency();
    if (GameManager::Instance) GameManager::Instance->UpdateUpgradeNotification();
    GameEvents::Publish(GameEvents::UpdatedWallet{standardCurrency.Value(), 0});
}

std::string Wallet::CashLabelText(const engine::Platform& platform, int64_t amount) {
    std::string text = platform.FormatCurrency(amount);
    // Taking the sign out where it stands keeps a negative amount's minus.
    const std::string& sign = platform.currencySymbol;
    if (!sign.empty())
        if (auto at = text.find(sign); at != std::string::npos) text.erase(at, sign.size());
    return text;
}
