#pragma once
// The game's message bus and its whole message catalogue.
//
// GameEvents is a facade over one bus (see EventBus.h for the delivery order). The hub
// creates a new bus at every start of the game scene (Init), before any component
// subscribes; the previous bus goes with all of its subscriptions. Before Init and after
// Dispose, Publish does nothing and Receive gives a stream that subscribes nothing.
//
// A subscription belongs to its owner: a component (it ends when the scene destroys the
// component) or a Connections bag (it ends when the bag is cleared or goes).
//
//   GameEvents::Receive<GameEvents::TattooSelected>().Subscribe(
//       *this, [this](const GameEvents::TattooSelected& e) { OnTattooSelected(e); });
//   GameEvents::Publish(GameEvents::BackFromDrwaing{0.82f});
//
// Sections: the stream, the messages without fields, the messages with fields, the facade.
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "game/base/EmojiType.h"
#include "game/base/EventBus.h"
#include "game/content/TattooData.h"

// The customer's scene component. CharacterSelected only carries a pointer to it.
class Character;

// The messages of one type on the current bus. An empty stream (no bus yet) refuses
// subscriptions with an error line instead of keeping a handler that could never run.
template <class T>
class MessageStream {
public:
    explicit MessageStream(std::weak_ptr<EventBus> bus) : target(std::move(bus)) {}

    explicit operator bool() const { return !target.expired(); }

    void Subscribe(engine::Connections& owner, EventBus::Handler<T> handler) const {
        if (auto bus = target.lock()) {
            bus->Subscribe<T>(owner, std::move(handler));
            return;
        }
        engine::Log::Error(std::string("subscribing to ") + T::name +
                           " before GameEvents.Init: the handler will never run");
    }
    // A component's subscription, dropped when the scene destroys the component.
    void Subscribe(engine::Component& owner, EventBus::Handler<T> handler) const {
        Subscribe(owner.connections(), std::move(handler));
    }

private:
    std::weak_ptr<EventBus> target;
};

class GameEvents {
public:
    // --- Messages without fields --------------------------------------------------------
    struct CharacterReset { static constexpr const char* name = "CharacterReset"; };
    struct TattooCompleted { static constexpr const char* name = "TattooCompleted"; };
    struct MuteMusic { static constexpr const char* name = "MuteMusic"; };
    struct UnmuteMusic { static constexpr const char* name = "UnmuteMusic"; };
    struct MuteEffect { static constexpr const char* name = "MuteEffect"; };
    struct UnmuteEffect { static constexpr const char* name = "UnmuteEffect"; };
    struct HideTattooRef { static constexpr const char* name = "HideTattooRef"; };
    struct CheckInterstitial { static constexpr const char* name = "CheckInterstitial"; };
    struct RewardedVideoWatched { static constexpr const char* name = "RewardedVideoWatched"; };
    struct AdsReady { static constexpr const char* name = "AdsReady"; };
    struct BackToHome { static constexpr const char* name = "BackToHome"; };
    struct RestartLevel { static constexpr const char* name = "RestartLevel"; };
    struct TattooGalleryOpen { static constexpr const char* name = "TattooGalleryOpen"; };
    struct TattooGunSkin { static constexpr const char* name = "TattooGunSkin"; };
    struct HintWatched { static constexpr const char* name = "HintWatched"; };
    struct DebugMode { static constexpr const char* name = "DebugMode"; };
    struct TattooRequest { static constexpr const char* name = "TattooRequest"; };
    struct SpecialOfferActive { static constexpr const char* name = "SpecialOfferActive"; };
    struct SpecialOfferClaimed { static constexpr const char* name = "SpecialOfferClaimed"; };
    struct ShowSpecialOffer { static constexpr const char* name = "ShowSpecialOffer"; };
    struct ShowVIP { static constexpr const char* name = "ShowVIP"; };
    struct VIPStart { static constexpr const char* name = "VIPStart"; };

    // --- Messages with fields -----------------------------------------------------------
    struct TattooRequestSelected {
        static constexpr const char* name = "TattooRequestSelected";
        TattooData tattoo;
        void WriteFields(nlohmann::json& fields) const;
    };

    // The customer who was placed in the chair; the trace names the customer's scene object.
    struct CharacterSelected {
        static constexpr const char* name = "CharacterSelected";
        Character* character = nullptr;
        void WriteFields(nlohmann::json& fields) const;
    };

    struct ShowEmoji {
        static constexpr const char* name = "ShowEmoji";
        EmojiType emojiType = EmojiType::Love;
        void WriteFields(nlohmann::json& fields) const;
    };

    // The checker's score in percent, unrounded: it can pass 100, fall below 0 or be NaN.
    struct TattooScore {
        static constexpr const char* name = "TattooScore";
        float score = 0;
        void WriteFields(nlohmann::json& fields) const;
    };

    // The finished drawing's score as a fraction (percent / 100).
    struct BackFromDrwaing {
        static constexpr const char* name = "BackFromDrwaing";
        float stars = 0;
        void WriteFields(nlohmann::json& fields) const;
    };

    // The score fraction the leaving customer reacts to.
    struct CharacterLeave {
        static constexpr const char* name = "CharacterLeave";
        float stars = 0;
        void WriteFields(nlohmann::json& fields) const;
    };

    struct AddToWallet {
        static constexpr const char* name = "AddToWallet";
        int64_t standard = 0;
        int32_t premium = 0;
        void WriteFields(nlohmann::json& fields) const;
    };

    struct SubstractFromWallet {
        static constexpr const char* name = "SubstractFromWallet";
        int64_t standard = 0;
        int32_t premium = 0;
        void WriteFields(nlohmann::json& fields) const;
    };

    // Sent by the wallet after every add or subtract; premium is always 0.
    struct UpdatedWallet {
        static constexpr const char* name = "UpdatedWallet";
        int64_t standard = 0;
        int32_t premium = 0;
        void WriteFields(nlohmann::json& fields) const;
    };

    struct TattooSelected {
        static constexpr const char* name = "TattooSelected";
        int index = 0;
        TattooData tattooData;
        void WriteFields(nlohmann::json& fields) const;
    };

    // --- The facade ---------------------------------------------------------------------

    // A new bus replaces the current one (which goes with its subscriptions). traceTo: the
    // engine whose trace records every published message with its fields.
    static void Init(engine::Engine* traceTo = nullptr) {
        broker = std::make_shared<EventBus>(traceTo);
    }
    static bool IsInitialized() { return broker != nullptr; }
    // Ends the current bus; a delivery under way finishes on it.
    static void Dispose() { broker.reset(); }

    template <class T>
    static void Publish(const T& message) {
        // Holding the bus keeps it alive through the delivery even if a handler calls Init.
        if (auto bus = broker) bus->Publish(message);
    }

    template <class T>
    static MessageStream<T> Receive() {
        return MessageStream<T>(broker);
    }

private:
    static inline std::shared_ptr<EventBus> broker;
};
