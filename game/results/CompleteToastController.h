#pragma once
// The results screen's logic. It opens on TattooCompleted with the evaluating phase (the
// reference and the drawing wipe in side by side while the final check runs), turns the
// TattooScore into a rating, stars, the progress toward the next book page and the pay, offers
// the Star bonus (3 stars) and the Cash bonus (the pay again, at least 50) for a rewarded video,
// and banks everything on Play. Play and Restart close the screen (through BackToHome and
// RestartLevel, whoever sends them); from then on nothing on it takes a press.
//
// Sections of the .cpp: scoring rules, start-up and messages, opening, evaluating, closing,
// offers, Play and Restart, counting.
//
// Throughout, `stars` is the score fraction (percent / 100), not a count of stars. A score that
// is not a finite number counts as not a number: 0 stars, the text1Star label, 0 pay, no page
// unlocked; messages and analytics carry it as 0, so nothing downstream sees a non-number.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "game/base/GameEvents.h"
#include "game/content/TattooData.h"

namespace engine {
class KeyValueStore;
class Texture;
struct AdReward;
namespace ui {
class Label;
class RectTransform;
}  // namespace ui
}  // namespace engine

class CompleteToastView;
class MainOverlayView;
class CompletitionChecker;
class GameManager;
class SDKInitializer;
class TattooConfig;

class CompleteToastController : public engine::Component {
public:
    // Score fractions at or above which 1, 2 and 3 stars are earned.
    static inline float star1Max = 0.25f;
    static inline float star2Max = 0.6f;
    static inline float star3Max = 0.9f;
    // Pixels of a whole reference tattoo: the final check has visited them all.
    static constexpr int fullPixelCount = 512 * 512;
    static constexpr int regularReward = 250;
    static constexpr int firstLevelBonus = 300;
    static constexpr int minCashBonus = 50;
    static constexpr int starBonus = 3;

    // The home overlay's view, whose currency text Play counts up; taken from the hub's home
    // overlay controller at start-up when the scene does not set it.
    MainOverlayView* mainOverlayView = nullptr;
    CompleteToastView* completeToastView = nullptr;
    CompletitionChecker* completitionChecker = nullptr;
    float countDuration = 0.5f;
    // Moved and scaled while the medium-rectangle ad shows below the screen.
    engine::ui::RectTransform* completeToast = nullptr;
    engine::ui::RectTransform* toastBGHolder = nullptr;
    engine::ui::RectTransform* settingsBGHolder = nullptr;
    // Whether the customer of the last CharacterSelected is a VIP, which chooses the pay base.
    // Kept as the flag rather than the customer, who is gone by the next level.
    bool selectedCharacterIsVip = false;
    TattooData data;
    int tattooIndex = 0;
    int frameCount = 0;
    int reward = 0;
    float stars = 0;
    int total = 0;
    engine::Vec2 settingsOriginalPos;
    engine::Vec3 settingsOriginalScale{1, 1, 1};

    // --- Scoring rules -------------------------------------------------------------------
    // 3, 2, 1 or 0; a non-number earns 0.
    static int StarsEarned(float stars);
    // The rating label for a result: textPerfect, text3Star, text2Star, text1Star (any score
    // short of a star that is not exactly 0, a non-number too) or text0Star.
    static engine::ui::Label* RatingLabel(const CompleteToastView& view, float stars);
    // base x max(stars, 0), truncated, plus firstLevelBonus on the very first level; 0 for a
    // non-number, and never more than an int holds.
    static int Reward(float stars, int base, bool firstLevel);
    // What the Cash bonus pays on top: max(reward, minCashBonus).
    static int CashBonus(int reward) { return reward > minCashBonus ? reward : minCashBonus; }
    // The pay with the Cash bonus taken, as its button and the pay label show it: the bonus
    // now and the reward on Play, so 80 for a reward of 30.
    static int64_t WithCashBonus(int reward) { return int64_t{reward} + CashBonus(reward); }
    // The next page of the book for a star total: the first page whose requirement is above
    // totalTemp, the requirement of the page before it (prev) and its own (next), and whether
    // going from total to totalTemp has just reached prev. When every page is reached, the
    // next page is the one past the last and both requirements are the last page's.
    struct NextPage {
        int index = 0;
        float prev = 0;
        float next = 0;
        bool unlocked = false;
    };
    static NextPage FindNextPage(const TattooConfig* pages, int total, int totalTemp);
    // The tattoo's best stars are only ever raised.
    static int BestStars(int saved, int earned) { return earned > saved ? earned : saved; }

    // --- Start-up and screen -------------------------------------------------------------
    // Called once by the hub when it is created: subscribes to CharacterSelected, TattooScore,
    // TattooSelected, TattooCompleted and AdsReady, wires the buttons and stores the settings
    // holder's place.
    void Init();
    void TattooScore(const GameEvents::TattooScore& evnt);

    engine::Routine ShowView();
    engine::Routine Evaluate(float stars);
    engine::Routine StarsAnimation(float stars, bool updateText);
    engine::Routine EvaluateDone(float stars, bool bonus);
    engine::Routine DepleteBonusStarsSlider();

    // Counts a currency label from start to target over the results screen's countDuration,
    // with its counting sound; the first frame comes after delay seconds of game time (at least
    // one frame). The end shows target with thousands separators. Run it on any component.
    static engine::Routine CountTo(int64_t start, int64_t target, engine::ui::Label* text,
                                   float delay, std::string prefix = "", std::string suffix = "");
    // "1,234", "-50".
    static std::string FormatCurrency(int64_t value);

    void OnRewardDoneStars(const std::string& adUnitId, const engine::AdReward& reward);
    void OnRewardDoneCash(const std::string& adUnitId, const engine::AdReward& reward);
    void OnRewardFailed(const std::string& adUnitId, int errorCode);
    // Takes the offer video's handlers out of the ad service's outcome lists.
    void RemoveSubscriptions();

private:
    // Set by the first press of Play for this level.
    bool playPressed = false;
    // The final check of the open result has reported, whatever its pixel count says.
    bool scoreArrived = false;
    void OnTattooCompleted();
    // The drawing the screen shows and its stroke log, which the customer's folder keeps.
    const engine::Texture* Drawing() const;
    static std::vector<uint8_t> StrokeLog();
    void CloseView();
    // The screen is up and not closing: only then do its buttons act.
    bool Open() const;
    void OnAdsReady();
    void OnStarBonus();
    void OnCashBonus();
    void OnContinue();
    void OnPlay();
    void OnRestart();
    bool StartRewarded(const char* placement, bool forStars);
    void SendEvent(const std::string& name, const std::string& placement);
    // The fraction as messages and analytics carry it: a non-number as 0.
    float SentStars() const;
    engine::KeyValueStore* Store() const;
    int CurrentLevel() const;

    // The Star or Cash bonus video's handlers on the ad service's outcome lists, while it shows.
    engine::Connections rewardHandlers{connections()};
};
