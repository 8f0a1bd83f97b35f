#pragma once
// The studio floor's customer flow: which tattoo the next customer asks for (NextTattoo, the
// game's progression), the walk-in to the chair, the speech bubble with the wanted tattoo, the
// start of the level, and the reaction and walk-out once the level is over.
//
// A visit: CharacterReset -> Restart -> 0.5 s -> walk-in -> animation event 1 (seated): the
// bubble shows the tattoo, and the level starts (TattooSelected) or the VIP offer is asked
// (ShowVIP) -> ... -> BackToHome (goingHome) -> CharacterLeave -> Leave: reaction and
// walk-out -> animation event 4: the customer goes; without a BackToHome first the next
// customer is called at once.
//
// newTattooData is prepared at scene start, on every Restart and at every departure, and
// becomes tattooData only when the customer sits, so the last NextTattoo before that moment
// decides what the customer asks for.
//
// The next customer is chosen when they are called (Restart), not when they step in, and
// their pictures and those of the tattoo prepared are decoded ahead while the studio waits,
// so the walk-in and the level's start take no frame a decode.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Sprite.h"
#include "game/content/TattooData.h"
#include "game/drawing/MoodEmojis.h"

namespace engine {
class Animator;
class AudioSource;
class GameObject;
class KeyValueStore;
class SpriteRenderer;
}  // namespace engine

class Character;
struct CharacterTemplate;
class TattooConfig;

// The phases of a visit. The flow keeps no variable of this type; the animations and
// messages say which phase it is.
enum class AIStates { Arriving = 0, Waiting = 1, Leaving = 2 };

class CharacterManager : public engine::Component, public MoodEmojis {
public:
    // --- Settings set in the scene -------------------------------------------------------
    engine::Animator* chairAnimator = nullptr;
    // Customers are placed under it, at the chair's customer anchor.
    engine::GameObject* model = nullptr;
    // Shows the player's drawing; its texture goes on the leaving customer's skin.
    engine::SpriteRenderer* drawRef = nullptr;
    std::shared_ptr<engine::Material> likeMat;
    std::shared_ptr<engine::Material> annoyedMat;
    std::shared_ptr<engine::Material> madMat;
    std::vector<std::shared_ptr<engine::Sprite>> loveEmoji;
    std::vector<std::shared_ptr<engine::Sprite>> likeEmoji;
    std::vector<std::shared_ptr<engine::Sprite>> annoyedEmoji;
    std::vector<std::shared_ptr<engine::Sprite>> madEmoji;
    engine::AudioSource* characterEnter = nullptr;
    // Seconds of game time between the call and the customer's first step.
    float spawnDelay = 0.5f;

    // --- Run-time state ------------------------------------------------------------------
    Character* spawnedChar = nullptr;
    // Chosen at the call; walks in after spawnDelay.
    const CharacterTemplate* calledCustomer = nullptr;
    // The pictures only the customer in the studio uses, let go when they leave.
    std::vector<std::string> customerPictures;
    bool goingHome = false;
    TattooData tattooData;
    TattooData newTattooData;
    int tattooIndex = 0;

    // One picture of the mood, at random; none when the scene set none.
    std::shared_ptr<engine::Sprite> LoveEmoji() override;
    std::shared_ptr<engine::Sprite> LikeEmoji() override;
    std::shared_ptr<engine::Sprite> AnnoyedEmoji() override;
    std::shared_ptr<engine::Sprite> MadEmoji() override;

    void Restart();
    void NextTattoo();
    void StartLevel();
    void SelectedRequest(const TattooData& tattoo);
    void ShowRef(std::shared_ptr<engine::Sprite> sprite);
    void AnimStateReceive(int evnt);
    engine::Routine DelaySpawn();
    engine::Routine Leave(float stars);
    // Drops the pictures on the worker, once the frame has let go of them.
    engine::Routine LetGo(std::vector<std::shared_ptr<engine::Texture>> pictures);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine SceneStart();
    void Subscribe();
    void HideBubble();
    // Chooses who walks in next, unless someone is chosen or in the studio already.
    void CallCustomer();
    void PrefetchTattoo(const TattooData& tattoo);
    void RemoveCustomer();
    void SendLevelStart(int level, int specialLevel, const TattooData& tattoo);
    // Ordered mode: CurrentLevel before the first tattoo not completed. Random mode: the
    // advance to the next group once the star total reaches its threshold.
    void AdvanceProgress(engine::KeyValueStore& store, TattooConfig& config);
    // Puts the player's drawing on the leaving customer's skin area.
    void WearDrawing();
    std::shared_ptr<engine::Sprite> Pick(const std::vector<std::shared_ptr<engine::Sprite>>& set);
    engine::KeyValueStore* Store() const;
};
