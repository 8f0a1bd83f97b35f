// The results screen's arithmetic: stars and rating labels at the thresholds, the pay, the
// Cash bonus, the next book page, the best stars and the currency text.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/ui/Label.h"
#include "game/content/TattooConfig.h"
#include "game/results/CompleteToastController.h"
#include "game/results/CompleteToastView.h"

namespace {

constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// A view whose five rating labels are real labels, so the chosen one can be named.
struct RatingView {
    engine::ui::Label none, one, two, three, perfect;
    CompleteToastView view;
    RatingView() {
        view.text0Star = &none;
        view.text1Star = &one;
        view.text2Star = &two;
        view.text3Star = &three;
        view.textPerfect = &perfect;
    }
    std::string Name(const engine::ui::Label* label) const {
        if (label == &none) return "text0Star";
        if (label == &one) return "text1Star";
        if (label == &two) return "text2Star";
        if (label == &three) return "text3Star";
        if (label == &perfect) return "textPerfect";
        return "none";
    }
};

struct RatingCase {
    float stars;
    int earned;
    const char* label;
};

TEST(CompleteToastRules, StarsAndRatingLabelChangeExactlyAtTheThresholds) {
    RatingView v;
    const RatingCase cases[] = {
        {0.25f, 1, "text2Star"},  {0.2499f, 0, "text1Star"}, {0, 0, "text0Star"},
        {0.9f, 3, "textPerfect"}, {0.8999f, 2, "text3Star"}, {0.6f, 2, "text3Star"},
        {0.5999f, 1, "text2Star"}, {1.2f, 3, "textPerfect"}, {-0.1f, 0, "text1Star"},
        // Not a number: no star, and the label of a result that is not exactly 0.
        {nan, 0, "text1Star"},
    };
    for (const RatingCase& c : cases) {
        SCOPED_TRACE(c.stars);
        EXPECT_EQ(CompleteToastController::StarsEarned(c.stars), c.earned);
        EXPECT_EQ(v.Name(CompleteToastController::RatingLabel(v.view, c.stars)), c.label);
    }
}

struct PayCase {
    float stars;
    int base;
    bool firstLevel;
    int pay;
};

TEST(CompleteToastRules, PayIsTheBaseTimesTheScoreTruncatedPlusTheFirstLevelBonus) {
    const float inf = std::numeric_limits<float>::infinity();
    const PayCase cases[] = {
        {0.87f, 250, false, 217}, {1.2f, 250, false, 300}, {-0.1f, 250, false, 0},
        {0.5f, 250, true, 425},   {0.12f, 250, false, 30}, {0, 250, true, 300},
        {0.5f, 400, false, 200},  {nan, 250, false, 0},    {nan, 250, true, 300},
        // A score far past 100 pays the most an int holds rather than wrapping around.
        {inf, 250, false, std::numeric_limits<int>::max()},
        {1e30f, 250, false, std::numeric_limits<int>::max()},
    };
    for (const PayCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.stars) + (c.firstLevel ? " first level" : ""));
        EXPECT_EQ(CompleteToastController::Reward(c.stars, c.base, c.firstLevel), c.pay);
    }
}

TEST(CompleteToastRules, TheCashBonusPaysThePayAgainButAtLeastFifty) {
    EXPECT_EQ(CompleteToastController::CashBonus(30), 50);
    EXPECT_EQ(CompleteToastController::CashBonus(0), 50);
    EXPECT_EQ(CompleteToastController::CashBonus(217), 217);
}

struct PageCase {
    int total;
    int totalTemp;
    int index;
    float prev;
    float next;
    bool unlocked;
};

TEST(CompleteToastRules, APageCountsAsReachedWhenTheTotalEqualsItsRequirement) {
    TattooConfig pages;
    for (float required : {0.f, 10.f, 20.f, 45.f}) {
        pages.tattoos.emplace_back();
        pages.tattoos.back().starsRequired = required;
    }
    const PageCase cases[] = {
        {8, 10, 2, 10, 20, true},    // reaching 10 exactly unlocks page 1
        {10, 10, 2, 10, 20, false},  // already there before this result
        {7, 9, 1, 0, 10, false},     // page 0 needs nothing: never announced
        // Reaching the last page is announced too; the goal stays the last page's.
        {44, 45, 4, 45, 45, true},
        {45, 48, 4, 45, 45, false},
        {18, 21, 3, 20, 45, true},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.total) + " -> " + std::to_string(c.totalTemp));
        auto page = CompleteToastController::FindNextPage(&pages, c.total, c.totalTemp);
        EXPECT_EQ(page.index, c.index);
        EXPECT_EQ(page.prev, c.prev);
        EXPECT_EQ(page.next, c.next);
        EXPECT_EQ(page.unlocked, c.unlocked);
    }
    auto none = CompleteToastController::FindNextPage(nullptr, 3, 5);
    EXPECT_EQ(none.next, 0);
    EXPECT_FALSE(none.unlocked);
}

TEST(CompleteToastRules, BestStarsAreOnlyRaisedAndANewTattooTakesEvenZero) {
    EXPECT_EQ(CompleteToastController::BestStars(3, 1), 3);
    EXPECT_EQ(CompleteToastController::BestStars(1, 2), 2);
    EXPECT_EQ(CompleteToastController::BestStars(-3, 0), 0);
}

TEST(CompleteToastRules, CurrencyIsWrittenWithThousandsSeparators) {
    EXPECT_EQ(CompleteToastController::FormatCurrency(0), "0");
    EXPECT_EQ(CompleteToastController::FormatCurrency(999), "999");
    EXPECT_EQ(CompleteToastController::FormatCurrency(1234), "1,234");
    EXPECT_EQ(CompleteToastController::FormatCurrency(1234567), "1,234,567");
    EXPECT_EQ(CompleteToastController::FormatCurrency(-1234), "-1,234");
}

}  // namespace
