#include "game/studio/CharacterManager.h"

// Sections: scene start and messages, the next tattoo, a visit (call, walk-in, seat, level),
// the departure, helpers.
#include <algorithm>
#include <optional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/gfx/ParticleSystem.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/storage/KeyValueStore.h"
#include "game/base/GameEvents.h"
#include "game/base/GameManager.h"
#include "game/base/SaveKeys.h"
#include "game/content/Character.h"
#include "game/content/CharactersConfig.h"
#include "game/content/TattooConfig.h"
#include "game/results/CompleteToastController.h"
#include "game/services/Marketing.h"
#include "game/services/SDKInitializer.h"
#include "game/studio/CustomerModel.h"

// --- Scene start and messages ----------------------------------------------------------------

void CharacterManager::Start() { StartRoutine(SceneStart()); }

void CharacterManager::OnDestroy() {
    // A call nobody answers leaves no pictures behind in the resources.
    auto* resources = GetEngine().Find<engine::Resources>();
    if (calledCustomer && resources)
        for (const std::string& path : CustomerModel::Pictures(*calledCustomer))
            resources->ForgetPrefetch(path);
    calledCustomer = nullptr;
}

engine::Routine CharacterManager::SceneStart() {
    Subscribe();
    // Subscribing comes before this wait, so a message sent during the first frame finds its
    // handler, while the store and the catalogue are first looked up a frame later.
    co_await engine::NextFrame{};
    NextTattoo();
    engine::KeyValueStore* store = Store();
    if (!store) co_return;
    // The very first customer, and a due VIP customer, walk in by themselves; both can fire.
    if (SaveKeys::LvlDone.Read(*store) == 0) GameEvents::Publish(GameEvents::CharacterReset{});
    // When both conditions hold, Restart runs twice but one customer is built: the second
    // CallCustomer finds calledCustomer set, and the second DelaySpawn finds spawnedChar set and
    // just repeats the message and the triggers.
    if (SaveKeys::VIP.Read(*store) == 1) GameEvents::Publish(GameEvents::CharacterReset{});
}

void CharacterManager::Subscribe() {
    GameEvents::Receive<GameEvents::TattooRequestSelected>().Subscribe(
        *this, [this](const GameEvents::TattooRequestSelected& m) { SelectedRequest(m.tattoo); });
    GameEvents::Receive<GameEvents::CharacterReset>().Subscribe(
        *this, [this](const GameEvents::CharacterReset&) { Restart(); });
    GameEvents::Receive<GameEvents::CharacterLeave>().Subscribe(
        *this, [this](const GameEvents::CharacterLeave& m) { StartRoutine(Leave(m.stars)); });
    // Just sets a flag, which is read when the walk-out's event 4 arrives; to end the visits, the
    // message has to come before that event.
    GameEvents::Receive<GameEvents::BackToHome>().Subscribe(
        *this, [this](const GameEvents::BackToHome&) { goingHome = true; });
    GameEvents::Receive<GameEvents::HideTattooRef>().Subscribe(
        *this, [this](const GameEvents::HideTattooRef&) { HideBubble(); });
    // Starts the level that AnimStateReceive held back for a VIP customer, with the tattooData
    // stored when they sat down.
    GameEvents::Receive<GameEvents::VIPStart>().Subscribe(
        *this, [this](const GameEvents::VIPStart&) { StartLevel(); });
}

// --- The next tattoo -------------------------------------------------------------------------

void CharacterManager::NextTattoo() {
    // Fills newTattooData from one of three sources, tried in this order: a due VIP tattoo, a
    // replay chosen by the player, the normal progression. The tattooData of the level in hand is
    // not touched, so this may run while a customer is still in the studio.
    engine::KeyValueStore* store = Store();
    GameManager* hub = GameManager::Instance;
    TattooConfig* config = hub ? hub->tattooConfig() : nullptr;
    if (!store || !config) {
        engine::Log::Error("CharacterManager: no store or tattoo catalogue; no tattoo prepared");
        return;
    }
    engine::Random& random = GetEngine().random();
    // Kept until the end, where its picture paths tell which prefetches are no longer wanted.
    TattooData previous = newTattooData;
    TattooPickState state;
    state.lvlDone = SaveKeys::LvlDone.Read(*store);
    state.prevVip = SaveKeys::PrevVip.Read(*store);

    // Tested before doChange, so a replay chosen while a VIP is due keeps its flag and is served
    // by a later call.
    if (SaveKeys::VIP.Read(*store) == 1) {
        state.currentLevel = GameManager::CurrentLevel(*store);
        newTattooData = config->GetVIPTattoo().GetTattoo(tattooIndex, true, state, random);
    } else if (GameManager::doChange) {
        // A replay chosen in the tattoo book, served once; the progression then resumes from
        // that tattoo's group.
        GameManager::SetCurrentGroup(*store, GameManager::SelectedGroup);
        TattooGroupConfig* group = config->GetTattooGroup(GameManager::CurrentGroup(*store),
                                                          GameManager::SeasonEvent(*store));
        newTattooData = group ? group->GetTattoo(GameManager::SelectedLevel, true, state.lvlDone)
                              : TattooData{};
        // StartLevel reports this index with the tattoo, so it has to follow the replayed level.
        tattooIndex = GameManager::SelectedLevel;
        GameManager::doChange = false;
    } else {
        // Has to run before the group and the level are read below, since it may move both of
        // them.
        AdvanceProgress(*store, *config);
        TattooGroupConfig* group = config->GetTattooGroup(GameManager::CurrentGroup(*store),
                                                          GameManager::SeasonEvent(*store));
        if (!group) {
            // The catalogue has logged the index; an empty record asks for nothing.
            newTattooData = {};
        } else {
            bool rnd = SaveKeys::RND.Read(*store) == 1;
            state.currentLevel = GameManager::CurrentLevel(*store);
            state.rnd = rnd;
            newTattooData = group->GetTattoo(tattooIndex, false, state, random);
            // GetTattoo may switch the mode through state, so the stored flag is written back when
            // it differs from the value read before the call.
            if (state.rnd != rnd) SaveKeys::RND.Write(*store, state.rnd ? 1 : 0);
        }
    }

    // A tattoo that is absent from the progress, or was completed without a star, counts as
    // not completed again.
    std::string name = newTattooData.tattoo.Name();
    // An empty record has no name and so no key to mark.
    if (!name.empty() && store->GetInt(name, SaveKeys::TattooMarkDefault) == 0)
        store->SetInt(name, SaveKeys::TattooNotCompleted);

    // The pictures of a tattoo prepared and then passed over are not decoded for nothing.
    if (auto* resources = GetEngine().Find<engine::Resources>();
        resources && previous.tattoo.path != newTattooData.tattoo.path)
        for (const DynamicSprite* picture : {&previous.tattoo, &previous.outline, &previous.mask})
            resources->ForgetPrefetch(picture->ResourcePath());
    // Comes after the forgetting, so a picture that the old and the new tattoo share is requested
    // again.
    PrefetchTattoo(newTattooData);
}

// Skips a picture that already holds its object and one that has no path.
void CharacterManager::PrefetchTattoo(const TattooData& tattoo) {
    auto* resources = GetEngine().Find<engine::Resources>();
    if (!resources) return;
    for (const DynamicSprite* picture : {&tattoo.tattoo, &tattoo.outline, &tattoo.mask})
        if (!picture->obj() && !picture->ResourcePath().empty())
            resources->Prefetch(picture->ResourcePath());
}

void CharacterManager::AdvanceProgress(engine::KeyValueStore& store, TattooConfig& config) {
    if (SaveKeys::RND.Read(store) == 1) {
        // Random mode: move on to the next regular group once the stars reach its threshold,
        // at most one group per call. The regular thresholds count even in the seasonal event.
        int stars = SaveKeys::TotalStars.Read(store);
        // ActualGroup counts the regular groups reached, apart from CurrentGroup, which a replay
        // can move. With four groups and ActualGroup 2, next is 3 and needs the stars of
        // groups[3]; with ActualGroup 3, next is 4 and the function returns at the size check.
        int next = SaveKeys::ActualGroup.Read(store) + 1;
        const auto& groups = config.Tattoos();
        if (next >= static_cast<int>(groups.size())) return;
        // Written as a negated comparison, so a threshold that is not a number stops the advance
        // too.
        if (!(static_cast<float>(stars) >= groups[static_cast<size_t>(next)].StarsRequired()))
            return;
        // Entering a new group starts it before its first tattoo, in ordered mode. If a replay has
        // already moved CurrentGroup to this one, its level and mode are kept.
        if (GameManager::CurrentGroup(store) != next) {
            GameManager::SetCurrentLevel(store, -1);
            SaveKeys::RND.Write(store, 0);
        }
        SaveKeys::ActualGroup.Write(store, next);
        GameManager::SetCurrentGroup(store, next);
        return;
    }
    // Ordered mode: carry on before the first tattoo of the group not completed yet.
    TattooGroupConfig* group =
        config.GetTattooGroup(GameManager::CurrentGroup(store), GameManager::SeasonEvent(store));
    if (!group) return;
    // A negative mark means not completed. If tattoos 0 and 1 are done and 2 is not, CurrentLevel
    // becomes 1; if tattoo 0 is open it becomes -1. With no open tattoo the stored level stays as
    // it is.
    for (int i = 0; i < group->Count(); ++i) {
        const TattooData& data = group->tattoos[static_cast<size_t>(i)].dataConfig.tattooData;
        if (store.GetInt(data.tattoo.Name(), SaveKeys::TattooSearchDefault) < 0) {
            GameManager::SetCurrentLevel(store, i - 1);
            return;
        }
    }
}

// --- A visit ---------------------------------------------------------------------------------

void CharacterManager::Restart() {
    NextTattoo();
    // Cleared for the new visit; left set, the next walk-out would end with an empty studio
    // instead of another customer.
    goingHome = false;
    // Must come before CallCustomer, which chooses nobody while spawnedChar is set.
    RemoveCustomer();
    CallCustomer();
    if (characterEnter) characterEnter->Play();
    StartRoutine(DelaySpawn());
}

void CharacterManager::CallCustomer() {
    // A second call before the walk-in keeps the first choice, whose pictures have already been
    // requested.
    if (calledCustomer || spawnedChar) return;
    engine::KeyValueStore* store = Store();
    GameManager* hub = GameManager::Instance;
    auto* resources = GetEngine().Find<engine::Resources>();
    if (!store || !hub || !hub->charactersConfig || !resources || !model) {
        engine::Log::Error(
            "CharacterManager: no customer catalogue, resources or model; nobody walks in");
        return;
    }
    bool vip = SaveKeys::VIP.Read(*store) == 1;
    // Stays empty unless Marketing forces a character, so that index 0 can be told apart from no
    // forced choice.
    std::optional<int> forced;
    if (Marketing::forceCharacter) forced = Marketing::characterIndex;
    calledCustomer = hub->charactersConfig->GetCharacter(vip, GetEngine().random(), forced);
    // The catalogue has logged an empty pool.
    if (calledCustomer) resources->Prefetch(CustomerModel::Pictures(*calledCustomer));
}

engine::Routine CharacterManager::DelaySpawn() {
    // The studio may change during the wait, so the customer, the resources and the model are all
    // looked at again afterwards.
    co_await engine::WaitForSeconds{spawnDelay};
    if (!spawnedChar) {
        auto* resources = GetEngine().Find<engine::Resources>();
        // Nobody was called; the call said why.
        if (!calledCustomer || !resources || !model) co_return;
        const CharacterTemplate& record = *calledCustomer;
        // The reference above still points at the record after this. Clearing the pointer marks
        // the call as answered, so OnDestroy no longer drops the prefetches of pictures that Build
        // is about to load.
        calledCustomer = nullptr;
        spawnedChar = &CustomerModel::Build(record, *model, *resources);
        // Noted now because the record is not kept, and RemoveCustomer needs the paths to unload
        // them.
        customerPictures = CustomerModel::OwnPictures(record);
    }
    // Our customers are flat pictures that face the player already, so the turn toward the
    // chair that a modelled customer needs has no counterpart here.
    GameEvents::Publish(GameEvents::CharacterSelected{spawnedChar});
    // The chair gets its controller before its trigger, and is triggered together with the
    // customer: both sets of clips count from the same start, so the chair gives way just as the
    // customer sits.
    if (chairAnimator) {
        chairAnimator->SetOverrideController(spawnedChar->ChairAnimation());
        chairAnimator->SetTrigger("WalkIn");
    }
    if (spawnedChar->Animator()) spawnedChar->Animator()->SetTrigger("WalkIn");
    // Build leaves the bubble hidden already; this matters when the customer was in the studio
    // before the call and their bubble may be showing.
    HideBubble();
}

// Receives the events placed in the customer's clips: 1 near the end of the walk-in, 4 near the
// end of the walk-out. Other numbers are ignored.
void CharacterManager::AnimStateReceive(int evnt) {
    if (evnt == 1) {
        // The old pictures are unloaded before the assignment below, which overwrites the record
        // that names them. The path is empty before the first customer sits.
        if (!tattooData.tattoo.path.empty()) {
            tattooData.tattoo.Unload();
            tattooData.outline.Unload();
            tattooData.mask.Unload();
        }
        tattooData = newTattooData;
        ShowRef(tattooData.tattoo.Load());
        // Marks this as an ordinary level; Leave shows its effects just when the value is -1.
        GameManager::SpecialLevel = -1;
        // For a VIP the level waits for the VIPStart message instead of starting here.
        if (spawnedChar && spawnedChar->IsVip())
            GameEvents::Publish(GameEvents::ShowVIP{});
        else
            StartLevel();
    } else if (evnt == 4) {
        // Without a BackToHome the visits go on: Restart removes this customer and calls the next.
        if (!goingHome) {
            Restart();
            return;
        }
        RemoveCustomer();
        engine::KeyValueStore* store = Store();
        // A due VIP comes in even when the player has gone home; the message leads back to
        // Restart, which clears goingHome.
        if (store && SaveKeys::VIP.Read(*store) == 1)
            GameEvents::Publish(GameEvents::CharacterReset{});
    }
}

void CharacterManager::ShowRef(std::shared_ptr<engine::Sprite> sprite) {
    if (!spawnedChar || !spawnedChar->BubbleImage()) return;
    engine::GameObject& bubble = spawnedChar->BubbleImage()->gameObject();
    bubble.SetActive(true);
    if (spawnedChar->RefTattoo()) spawnedChar->RefTattoo()->sprite = std::move(sprite);
    // The bubble pops out of the customer's head.
    bubble.transform.localScale = {0.2f, 0.2f, 1};
    // OutBack runs a little past full size and settles back, which gives the pop.
    engine::Tween::Scale(bubble, {1, 1, 1}, 0.35f, engine::Ease::OutBack);
}

void CharacterManager::StartLevel() {
    // The -1 stands for no special level, as SelectedRequest sends -1 for the ordinary level.
    SendLevelStart(tattooIndex, -1, tattooData);
    GameEvents::Publish(GameEvents::TattooSelected{tattooIndex, tattooData});
}

void CharacterManager::SelectedRequest(const TattooData& tattoo) {
    // Replaces the seated customer's tattoo without touching newTattooData, so the tattoo prepared
    // for the next customer survives a request.
    tattooData = tattoo;
    SendLevelStart(-1, GameManager::SpecialLevel, tattoo);
    GameEvents::Publish(GameEvents::TattooSelected{tattooIndex, tattoo});
}

// --- The departure ---------------------------------------------------------------------------

engine::Routine CharacterManager::Leave(float stars) {
    HideBubble();
    GameManager* hub = GameManager::Instance;
    // Both effects go off here and one comes on after the wait, so an effect still active from an
    // earlier customer is activated anew instead of just staying on.
    if (hub && hub->heartVfx) hub->heartVfx->gameObject().SetActive(false);
    if (hub && hub->otherVfx) hub->otherVfx->gameObject().SetActive(false);
    // Done before the wait, so nothing that runs in the next frame can change the canvas before it
    // is copied.
    WearDrawing();
    co_await engine::NextFrame{};

    // Read again because the hub may have been replaced or removed during the wait.
    hub = GameManager::Instance;
    if (hub && GameManager::SpecialLevel == -1 && !Marketing::hideVfx) {
        // The limits are tested from the highest down, so they have to stay in the order star3Max,
        // star2Max, star1Max. A score equal to a limit earns the better reaction, and one below
        // star1Max gets madMat.
        if (stars >= CompleteToastController::star3Max) {
            if (hub->heartVfx) hub->heartVfx->gameObject().SetActive(true);
        } else if (hub->otherVfx) {
            hub->otherVfx->material = stars >= CompleteToastController::star2Max   ? likeMat
                                      : stars >= CompleteToastController::star1Max ? annoyedMat
                                                                                   : madMat;
            hub->otherVfx->gameObject().SetActive(true);
        }
    }
    if (spawnedChar && spawnedChar->Animator()) spawnedChar->Animator()->SetTrigger("WalkOut");
    if (chairAnimator) chairAnimator->SetTrigger("WalkOut");
    // Preparing now gives the pictures the length of the walk-out to decode. If Restart follows,
    // it prepares again and that later result stands.
    NextTattoo();
}

void CharacterManager::WearDrawing() {
    if (!spawnedChar || !drawRef || !drawRef->sprite || !drawRef->sprite->texture) return;
    engine::SpriteRenderer* skin = spawnedChar->TattooRenderer();
    if (!skin) return;
    // A copy, so the customer keeps the tattoo when the canvas is cleared for the next one.
    skin->OwnMaterial().mainTexture = std::make_shared<engine::Texture>(*drawRef->sprite->texture);
    // Build creates the skin patches disabled and with alpha 0. Enabling is done here, while the
    // walk-out clip's fade curve supplies the alpha.
    skin->SetEnabled(true);
}

// --- Helpers ---------------------------------------------------------------------------------

std::shared_ptr<engine::Sprite> CharacterManager::LoveEmoji() { return Pick(loveEmoji); }
std::shared_ptr<engine::Sprite> CharacterManager::LikeEmoji() { return Pick(likeEmoji); }
std::shared_ptr<engine::Sprite> CharacterManager::AnnoyedEmoji() { return Pick(annoyedEmoji); }
std::shared_ptr<engine::Sprite> CharacterManager::MadEmoji() { return Pick(madEmoji); }

std::shared_ptr<engine::Sprite> CharacterManager::Pick(
    const std::vector<std::shared_ptr<engine::Sprite>>& set) {
    if (set.empty()) return nullptr;
    // Relies on Range leaving out its upper bound: with three pictures, Range(0, 3) has to give 0,
    // 1 or 2.
    return set[static_cast<size_t>(GetEngine().random().Range(0, static_cast<int>(set.size())))];
}

void CharacterManager::HideBubble() {
    if (spawnedChar && spawnedChar->BubbleImage())
        spawnedChar->BubbleImage()->gameObject().SetActive(false);
}

void CharacterManager::RemoveCustomer() {
    if (!spawnedChar) return;
    // The customer's pictures and the tattoo they wear are megabytes each, and handing that
    // much memory back to the system takes most of a frame; the worker does it, holding the
    // last references from the frame after the customer is gone.
    std::vector<std::shared_ptr<engine::Texture>> pictures;
    if (engine::SpriteRenderer* skin = spawnedChar->TattooRenderer())
        if (skin->OwnMaterial().mainTexture) pictures.push_back(skin->OwnMaterial().mainTexture);
    scene().Destroy(spawnedChar->gameObject());
    spawnedChar = nullptr;
    // The resources' cache would keep them for good; the next customer loads their own.
    if (auto* resources = GetEngine().Find<engine::Resources>()) {
        const std::vector<std::string> cached = resources->CachedTextures();
        for (const std::string& path : customerPictures) {
            if (std::binary_search(cached.begin(), cached.end(), path))
                pictures.push_back(resources->LoadTexture(path));
            resources->Unload(path);
        }
        if (!pictures.empty()) StartRoutine(LetGo(std::move(pictures)));
    }
    customerPictures.clear();
}

engine::Routine CharacterManager::LetGo(std::vector<std::shared_ptr<engine::Texture>> pictures) {
    // By the next frame the scene has destroyed the customer and nothing else holds them.
    co_await engine::NextFrame{};
    // Kept: a build without a thread runs a kept job as it is posted, where any other would
    // wait in the queue, holding every customer's pictures, until someone waited for it.
    if (auto* resources = GetEngine().Find<engine::Resources>())
        resources->Jobs().Post([held = std::move(pictures)] {}, engine::Worker::Place::Back,
                               engine::Worker::Keep::Yes);
}

void CharacterManager::SendLevelStart(int level, int specialLevel, const TattooData& tattoo) {
    GameManager* hub = GameManager::Instance;
    if (!hub || !hub->adService) return;
    hub->adService->SendAnalyticsEvent(
        "Level Start",
        {{"Level", level}, {"SpecialLevel", specialLevel}, {"Content ID", tattoo.tattoo.Name()}},
        true);
}

// Looked up on each call rather than kept, and may be null, so callers check it before use.
engine::KeyValueStore* CharacterManager::Store() const {
    return GetEngine().Find<engine::KeyValueStore>();
}
