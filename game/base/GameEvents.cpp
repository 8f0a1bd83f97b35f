// The messages' trace form: each message with fields writes them by name, so a test can follow
// a level through the trace. This is the one place the messages meet the JSON library.
#include "game/base/GameEvents.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "game/content/Character.h"

namespace {

// A tattoo as the trace shows it: its identity (the reference picture's name) and its tools.
nlohmann::json TattooDataToJson(const TattooData& data) {
    return {{"tattoo", data.tattoo.Name()},
            {"gunWidthSelection", static_cast<int>(data.gunWidthSelection)},
            {"baseColorSelection", static_cast<int>(data.baseColorSelection)}};
}

}  // namespace

void GameEvents::TattooRequestSelected::WriteFields(nlohmann::json& fields) const {
    fields["tattoo"] = TattooDataToJson(tattoo);
}

void GameEvents::CharacterSelected::WriteFields(nlohmann::json& fields) const {
    if (!character) {
        fields["character"] = nullptr;
        return;
    }
    const engine::Component& component = *character;
    fields["character"] = component.gameObject().name;
}

void GameEvents::ShowEmoji::WriteFields(nlohmann::json& fields) const {
    fields["emojiType"] = EmojiTypeName(emojiType);
}

void GameEvents::TattooScore::WriteFields(nlohmann::json& fields) const {
    fields["score"] = score;
}

void GameEvents::BackFromDrwaing::WriteFields(nlohmann::json& fields) const {
    fields["stars"] = stars;
}

void GameEvents::CharacterLeave::WriteFields(nlohmann::json& fields) const {
    fields["stars"] = stars;
}

void GameEvents::AddToWallet::WriteFields(nlohmann::json& fields) const {
    fields["standard"] = standard;
    fields["premium"] = premium;
}

void GameEvents::SubstractFromWallet::WriteFields(nlohmann::json& fields) const {
    fields["standard"] = standard;
    fields["premium"] = premium;
}

void GameEvents::UpdatedWallet::WriteFields(nlohmann::json& fields) const {
    fields["standard"] = standard;
    fields["premium"] = premium;
}

void GameEvents::TattooSelected::WriteFields(nlohmann::json& fields) const {
    fields["index"] = index;
    fields["tattooData"] = TattooDataToJson(tattooData);
}
