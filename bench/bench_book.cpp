// Opening a page of the tattoo book, beside the anchor: decoding the same page's pictures.
//
//   Anchor_DecodePage45       the 15 tattoos' tattoo, outline and mask PNGs read and decoded
//                             (45 pictures), the anchor
//   Anchor_DecodePage15       the 15 tattoo PNGs the page shows, read and decoded
//   OpenPage                  the book turning to a page of 15 tattoos it has not shown, from
//                             the press to the frame the last cell shows its picture (the old
//                             page released, the new one drawn, its pictures decoded on the
//                             loader's worker and taken a few a frame), game frames included:
//                             target 1.3 x Anchor_DecodePage45; it also prints `ofShown`, its
//                             time over Anchor_DecodePage15
//   OpenPage_BusiestFrame     the dearest single frame of such a turn, in ms beside a 60 Hz
//                             frame's 16.7
//
// The book runs in the real game scene, headless, on the built assets; the two pages are made
// of the catalogue's tattoos (15 each, none shared), so every turn decodes a page afresh.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "GameSession.h"
#include "engine/assets/Resources.h"
#include "game/base/GameManager.h"
#include "game/book/TattooBookController.h"
#include "game/content/TattooConfig.h"

namespace {

using benchtiming::Clock;
using benchtiming::MeanNanos;
using benchtiming::NanosSince;

constexpr double OpenTarget = 1.3;

// The catalogue's first 30 regular tattoos as two pages of 15.
std::vector<TattooGroupConfig> TwoPages(const TattooConfig& config) {
    std::vector<ArrayElement> all;
    for (const TattooGroupConfig& group : config.tattoos)
        for (const ArrayElement& e : group.tattoos) all.push_back(e);
    std::vector<TattooGroupConfig> pages(2);
    for (int p = 0; p < 2; ++p) {
        pages[static_cast<size_t>(p)].name = "Bench " + std::to_string(p + 1);
        for (int i = 0; i < 15; ++i)
            pages[static_cast<size_t>(p)].tattoos.push_back(all[static_cast<size_t>(p * 15 + i)]);
    }
    return pages;
}

std::vector<std::string> PagePictures(const TattooGroupConfig& page, bool all) {
    std::vector<std::string> paths;
    for (const ArrayElement& e : page.tattoos) {
        const TattooData d = e.dataConfig.Data();
        paths.push_back(d.tattoo.ResourcePath());
        if (all) {
            paths.push_back(d.outline.ResourcePath());
            paths.push_back(d.mask.ResourcePath());
        }
    }
    return paths;
}

double DecodeNanos(const std::vector<std::string>& paths) {
    engine::Resources resources(VR_ASSET_DIR);
    return MeanNanos([&] {
        for (const std::string& path : paths) benchmark::DoNotOptimize(resources.LoadTexture(path));
        resources.UnloadAll();
    });
}

struct Book {
    benchgame::Session session;
    TattooBookController* book = nullptr;
    bool ready = false;

    Book() {
        if (!session.ok()) return;
        const bool played = session.Play(
            "kv set LvlDone int 3\nkv set TotalStars int 900\nframes 1\n"
            "until active Canvas/HomeOverlay/Bg/BottomBtn/TattooBook 20\nwait 0.5\n");
        GameManager* hub = GameManager::Instance;
        if (!played || !hub || !hub->tattooBookController) return;
        book = hub->tattooBookController;
        TattooConfig& config = *hub->tattooConfig();
        std::vector<TattooGroupConfig> pages = TwoPages(config);
        config.tattoos = pages;
        book->TattooGalleryOpen();
        session.Frame();
        ready = true;
    }
    TattooConfig& config() { return *GameManager::Instance->tattooConfig(); }
    // Turns to the other page and runs frames, paced at 60 Hz as a phone's display paces
    // them, until every cell shows its picture. The dearest frame's own work (the press and
    // the frame loop, without the wait for the next frame) goes to `worst`.
    void Turn(double* worst = nullptr, int* frames = nullptr, int* over = nullptr) {
        Clock::time_point frameStart = Clock::now();
        if (book->groupIndex == 0)
            book->OnNext();
        else
            book->OnPrevious();
        do {
            session.Frame();
            const double busy = NanosSince(frameStart);
            if (worst) *worst = std::max(*worst, busy);
            if (frames) ++*frames;
            if (over && busy > frameNanos) ++*over;
            frameStart += std::chrono::nanoseconds(frameNanos);
            std::this_thread::sleep_until(frameStart);
            frameStart = std::max(frameStart, Clock::now());
        } while (!book->PicturesShown());
    }
    static constexpr long frameNanos = 16666667;
};

Book& TheBook() {
    static Book book;
    return book;
}

double decode45 = 0, decode15 = 0;

void Anchor_DecodePage45(benchmark::State& state) {
    Book& b = TheBook();
    if (!b.ready) return state.SkipWithError("the game did not reach the book");
    const std::vector<std::string> paths = PagePictures(b.config().tattoos[0], true);
    engine::Resources resources(VR_ASSET_DIR);
    for (auto _ : state) {
        for (const std::string& path : paths) benchmark::DoNotOptimize(resources.LoadTexture(path));
        resources.UnloadAll();
    }
    decode45 = DecodeNanos(paths);
    state.counters["pictures"] = static_cast<double>(paths.size());
}

void Anchor_DecodePage15(benchmark::State& state) {
    Book& b = TheBook();
    if (!b.ready) return state.SkipWithError("the game did not reach the book");
    const std::vector<std::string> paths = PagePictures(b.config().tattoos[0], false);
    engine::Resources resources(VR_ASSET_DIR);
    for (auto _ : state) {
        for (const std::string& path : paths) benchmark::DoNotOptimize(resources.LoadTexture(path));
        resources.UnloadAll();
    }
    decode15 = DecodeNanos(paths);
}

void OpenPage(benchmark::State& state) {
    Book& b = TheBook();
    if (!b.ready) return state.SkipWithError("the game did not reach the book");
    for (auto _ : state) b.Turn();
    const double open = MeanNanos([&b] { b.Turn(); });
    if (decode45 <= 0) decode45 = DecodeNanos(PagePictures(b.config().tattoos[0], true));
    if (decode15 <= 0) decode15 = DecodeNanos(PagePictures(b.config().tattoos[0], false));
    state.counters["ratio"] = open / decode45;
    state.counters["target"] = OpenTarget;
    state.counters["ofShown"] = open / decode15;
    state.counters["ms"] = open / 1e6;
}

void OpenPage_BusiestFrame(benchmark::State& state) {
    Book& b = TheBook();
    if (!b.ready) return state.SkipWithError("the game did not reach the book");
    double worst = 0;
    int frames = 0, over = 0, turns = 0;
    for (auto _ : state) {
        b.Turn(&worst, &frames, &over);
        ++turns;
    }
    state.counters["ms"] = worst / 1e6;
    state.counters["framesPerTurn"] = static_cast<double>(frames) / turns;
    state.counters["framesOverBudget"] = over;
    state.counters["frameBudgetMs"] = 1000.0 / 60;
}

}  // namespace

BENCHMARK(Anchor_DecodePage45)->Unit(benchmark::kMillisecond);
BENCHMARK(Anchor_DecodePage15)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenPage)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenPage_BusiestFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

BENCHMARK_MAIN();
