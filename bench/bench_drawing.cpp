// The canvas's costs on 512 x 512 layers, beside the anchor: a memcpy of one 512 x 512 RGBA8
// layer measured in the same run.
//
//   Anchor_CopyLayer             the anchor
//   PaintStep_Segment40_R20      one painting step: a radius-20 segment 40 px long, under the
//                                mask rule, target 0.5 x the anchor
//   PaintStep_Literal            the same step with the rules followed literally (whole-layer
//                                reads and writes, dab by dab), for comparison
//   Commit_TypicalStroke         committing a stroke of radius 10 across a fifth of the layer,
//                                target 1 x
//   Commit_WholeLayerStroke      committing a stroke layer painted everywhere, target 2 x
//   FillPass/250, FillPass/509   one frame's fill pass at that radius (the largest from near a
//                                corner, where that pass still meets the layer)
//   FillRegion/250, /509         every pass up to that radius: the whole disc region, the work
//                                a one-shot flood fill of that region does; beside it, in the
//                                same benchmark, OpenCV's floodFill of exactly the region the
//                                fill covered (`cv_ratio`, its target `cv_target` 4 x)
//   DrawingFrame                 a whole drawing frame through the driver (pointer to gun point,
//                                painting step, layer copy to the textures), target 1 x: the
//                                canvas's share of a frame costs no more than copying one layer
//   DrawingFrame_Zoomed3x        the same frame with the skin zoomed to 3x, target 1 x
//   DrawingFrame_StrokeLog       drawing frames of strokes as a player makes them (the hold
//                                gate, half a second of drawing, the lift that commits), timed
//                                on two canvases, one keeping the stroke log as the drawing
//                                screen does, side by side in one run and taking turns to go
//                                first: `log_overhead` (the recorded frames' time / the plain
//                                ones' - 1), target 0.01
//
// Every measured benchmark carries `ratio` (its time / the anchor's) and, where one exists,
// `target`, both ratios to anchors measured in this run; the layer copy is measured here even
// when a filter leaves its own benchmark out. OpenCV is only the fill's yardstick here; the
// game does not link it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "BenchTiming.h"
#include "engine/gfx/Texture.h"
#include "game/drawing/Canvas.h"
#include "game/drawing/CanvasDriver.h"
#include "game/drawing/LayerTextures.h"
#include "game/drawing/SkinZoom.h"
#include "game/drawing/StrokeLog.h"
#include "tests/game/drawing/LiteralCanvas.cpp"  // the reference, for comparison only

namespace {

using Clock = std::chrono::steady_clock;
using engine::Vec2;
using Penwork::Canvas;
using Penwork::Color;
using Penwork::Color32;
using Penwork::PixelLayer;

constexpr int side = 512;
benchtiming::AnchorTime anchor;

struct LayerCopy {
    std::vector<Color32> from = std::vector<Color32>(side * side, Color32{1, 2, 3, 4});
    std::vector<Color32> to = std::vector<Color32>(side * side);
    void Run() {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(Color32));
        benchmark::ClobberMemory();
    }
};

double AnchorSeconds() {
    LayerCopy copy;
    return anchor.Nanos([&] { copy.Run(); }) / 1e9;
}

void Report(benchmark::State& state, double seconds, double target) {
    const double anchorSeconds = AnchorSeconds();
    state.counters["us"] = seconds * 1e6;
    state.counters["anchor_us"] = anchorSeconds * 1e6;
    state.counters["ratio"] = seconds / anchorSeconds;
    if (target > 0) state.counters["target"] = target;
}

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A tattoo-like mask: a coloured disc with a ring of lines around it.
PixelLayer MakeMask() {
    PixelLayer mask(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            int d2 = (x - 256) * (x - 256) + (y - 256) * (y - 256);
            if (d2 <= 120 * 120) mask.At(x, y) = Penwork::MASK_COLORS[0];
            if (d2 > 120 * 120 && d2 <= 124 * 124) mask.At(x, y) = Penwork::MASK_COLORS[1];
        }
    }
    return mask;
}

// A canvas whose stroke began off the mask, so the mask rule is checked on every pixel.
Canvas MaskedCanvas() {
    Canvas canvas(side, side);
    canvas.SetMask(MakeMask());
    canvas.PenBrush({60, 60}, Color(0, 0, 0, 1), 20);
    return canvas;
}

void Anchor_CopyLayer(benchmark::State& state) {
    LayerCopy copy;
    auto start = Clock::now();
    for (auto _ : state) copy.Run();
    double seconds = Since(start) / static_cast<double>(state.iterations());
    anchor.Record(seconds * 1e9);
    state.counters["us"] = seconds * 1e6;
}

// The segment crosses the edge of the mask, back and forth, so both paths of the rule run.
void PaintStep_Segment40_R20(benchmark::State& state) {
    Canvas canvas = MaskedCanvas();
    canvas.previous_drag_position = {110, 240};
    bool forth = true;
    auto start = Clock::now();
    for (auto _ : state) {
        auto changes =
            canvas.PenBrush(forth ? Vec2{150, 240} : Vec2{110, 240}, Color(0, 0, 1, 1), 20);
        benchmark::DoNotOptimize(changes);
        forth = !forth;
    }
    Report(state, Since(start) / static_cast<double>(state.iterations()), 0.5);
}

void PaintStep_Literal(benchmark::State& state) {
    Penwork::literal::LiteralCanvas canvas(side, side, Color::Clear());
    canvas.maskLayer.SetPixels32(MakeMask().pixels);
    canvas.PenBrush({60, 60}, Color(0, 0, 0, 1), 20);
    canvas.previous_drag_position = {110, 240};
    bool forth = true;
    auto start = Clock::now();
    for (auto _ : state) {
        canvas.PenBrush(forth ? Vec2{150, 240} : Vec2{110, 240}, Color(0, 0, 1, 1), 20);
        forth = !forth;
    }
    Report(state, Since(start) / static_cast<double>(state.iterations()), 0);
}

// A diagonal stroke of radius 10 over about a fifth of the layer's width.
void PaintTypicalStroke(Canvas& canvas) {
    canvas.previous_drag_position = {};
    canvas.firstClick = true;
    for (int i = 0; i <= 100; i += 4) {
        canvas.PenBrush({static_cast<float>(150 + i), static_cast<float>(200 + i / 2)},
                        Color(1, 0, 0, 1), 10);
    }
}

// Benchmarks that need set-up in every iteration time only the measured part themselves.
template <class Body>
void ManualRatio(benchmark::State& state, double target, Body body) {
    double total = 0;
    for (auto _ : state) {
        double seconds = body();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    Report(state, total / static_cast<double>(state.iterations()), target);
}

void Commit_TypicalStroke(benchmark::State& state) {
    Canvas canvas = MaskedCanvas();
    canvas.ApplyLayer2();
    ManualRatio(state, 1.0, [&] {
        PaintTypicalStroke(canvas);
        auto start = Clock::now();
        auto changes = canvas.ApplyLayer2();
        benchmark::DoNotOptimize(changes);
        return Since(start);
    });
}

void Commit_WholeLayerStroke(benchmark::State& state) {
    Canvas canvas(side, side);
    PixelLayer full(side, side, Color32{10, 20, 30, 255});
    for (size_t i = 0; i < full.pixels.size(); i += 7) full.pixels[i].a = 60;
    ManualRatio(state, 2.0, [&] {
        canvas.SetLayer2(full);
        auto start = Clock::now();
        auto changes = canvas.ApplyLayer2();
        benchmark::DoNotOptimize(changes);
        return Since(start);
    });
}

// A fill over clean skin from the centre of the mask, as after a stroke that began on it.
Canvas FillCanvas() {
    Canvas canvas(side, side);
    canvas.SetMask(MakeMask());
    return canvas;
}

// From the centre for radius 250; for the largest radius from near a corner, since from the
// centre the disc covers the whole layer from radius 363 on and later passes have nothing to do.
void StartFill(Canvas& canvas, int radius) {
    canvas.ResetCanvas();
    int at = radius > 363 ? 40 : 256;
    canvas.FloodFillArea(at, at, Color(0, 0, 1, 1), 20);
}

void FillPass(benchmark::State& state) {
    const int radius = static_cast<int>(state.range(0));
    Canvas canvas = FillCanvas();
    ManualRatio(state, 0, [&] {
        StartFill(canvas, radius);
        while (canvas.FloodFillRadius() + 3 < radius) canvas.FloodFillStep();
        auto start = Clock::now();
        auto changes = canvas.FloodFillStep();
        benchmark::DoNotOptimize(changes);
        return Since(start);
    });
}

// The region the fill covered, as an image OpenCV fills the same way: the covered pixels keep
// the colour under the needle, every other pixel differs, so a 4-connected floodFill with no
// tolerance from the same seed covers exactly those pixels.
cv::Mat RegionImage(const PixelLayer& before, const PixelLayer& after, Color32 filled, int& count) {
    // floodFill takes one or three channels; the colour's three are what differ here.
    cv::Mat image(side, side, CV_8UC3);
    count = 0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            bool covered = after.At(x, y) == filled;
            Color32 c = before.At(x, y);
            if (!covered) c = Color32{static_cast<uint8_t>(c.r ^ 0x80), c.g, c.b, c.a};
            count += covered ? 1 : 0;
            image.at<cv::Vec3b>(y, x) = cv::Vec3b(c.r, c.g, c.b);
        }
    }
    return image;
}

void FillRegion(benchmark::State& state) {
    const int radius = static_cast<int>(state.range(0));
    Canvas canvas = FillCanvas();
    double fillTotal = 0;
    for (auto _ : state) {
        // The canvas is made clean again outside the time, as OpenCV's copy of its image is
        // taken out of its time below: both sides time the fill alone.
        canvas.ResetCanvas();
        auto start = Clock::now();
        StartFill(canvas, radius);
        while (canvas.FloodFillRadius() < radius) canvas.FloodFillStep();
        double seconds = Since(start);
        state.SetIterationTime(seconds);
        fillTotal += seconds;
    }
    const double fillSeconds = fillTotal / static_cast<double>(state.iterations());
    Report(state, fillSeconds, 0);

    // OpenCV over the very pixels this fill covered, from the same seed.
    const int at = radius > 363 ? 40 : 256;
    Canvas clean = FillCanvas();
    PixelLayer before = clean.layer2();
    const Color32 blue = Penwork::ColourRules::ToByteColour(Color(0, 0, 1, 1));
    int fillPixels = 0;
    cv::Mat region = RegionImage(before, canvas.layer2(), blue, fillPixels);
    cv::Mat work;
    int cvPixels = 0;
    double cvNanos = benchtiming::MeanNanos([&] {
        region.copyTo(work);
        cvPixels = cv::floodFill(work, cv::Point(at, at), cv::Scalar(0, 0, 255), nullptr,
                                 cv::Scalar::all(0), cv::Scalar::all(0), 4);
    });
    double copyNanos = benchtiming::MeanNanos([&] {
        region.copyTo(work);
        benchmark::ClobberMemory();
    });
    const double cvSeconds = std::max(cvNanos - copyNanos, 1.0) / 1e9;
    state.counters["cv_us"] = cvSeconds * 1e6;
    state.counters["cv_ratio"] = fillSeconds / cvSeconds;
    state.counters["cv_target"] = 4;
    state.counters["pixels"] = fillPixels;
    state.counters["cv_pixels"] = cvPixels;
}

// A drag across the canvas of a 1125 x 2436 screen, one layer pixel a screen pixel at 1x, the
// gun moving 40 screen pixels a frame with the largest pen, and the changed rectangles copied
// to the textures the scene shows. Zoomed, the screen maps to the canvas through the skin's
// zoom about the canvas's centre, as the drawing screen maps it.
void DrawingFrameAt(benchmark::State& state, float zoomFactor) {
    Canvas canvas = MaskedCanvas();
    canvas.ApplyLayer2();
    Penwork::CanvasDriver driver(canvas);
    driver.Reset_Canvas_On_Play = false;
    driver.Enable();
    driver.Pen_Width = 20;
    Penwork::DrawingScene scene;
    Penwork::SkinZoom zoom;
    zoom.SetBounds({5.625f - 2.56f, 12.18f - 2.56f, 5.12f, 5.12f});
    zoom.ZoomAbout({5.625f, 12.18f}, zoomFactor);
    scene.screenToWorld = [zoom](Vec2 p) {
        Vec2 u = zoom.FromWorld({p.x / 100, p.y / 100});
        return engine::Vec3(u.x, u.y, 0);
    };
    scene.worldToScreen = [zoom](engine::Vec3 p) { return zoom.ToWorld({p.x, p.y}) * 100; };
    scene.skinAt = [zoom](Vec2 p) { return zoom.ToWorld(p).x > -1e6f; };
    scene.canvas = {{5.625f, 12.18f}, 1, 1, 5.12f};
    engine::Texture committed(side, side), stroke(side, side);
    Penwork::PointerState pointer{1, {400, 1100}, true, true};
    for (int i = 0; i < 60; ++i) {  // through the hold gate
        driver.Frame(pointer, 1 / 60.0f, scene);
        pointer.pressedThisFrame = false;
    }
    float step = 40;
    auto start = Clock::now();
    for (auto _ : state) {
        pointer.position.x += step;
        if (pointer.position.x > 760 || pointer.position.x < 360) step = -step;
        Penwork::FrameResult result = driver.Frame(pointer, 1 / 60.0f, scene);
        Penwork::LayerTextures::Upload(canvas, result.changes, committed, stroke);
        committed.TakeChangedRegion();
        stroke.TakeChangedRegion();
    }
    double each = Since(start) / static_cast<double>(state.iterations());
    Report(state, each, 1.0);
}

void DrawingFrame(benchmark::State& state) { DrawingFrameAt(state, 1); }

// Two canvases drawn alike, one keeping its history; each iteration runs one frame on each.
void DrawingFrame_StrokeLog(benchmark::State& state) {
    struct Lane {
        Canvas canvas = MaskedCanvas();
        Penwork::CanvasDriver driver{canvas};
        Penwork::StrokeLog log;
        engine::Texture committed{side, side}, stroke{side, side};
        double seconds = 0;
    };
    Lane lanes[2];
    Penwork::DrawingScene scene;
    scene.screenToWorld = [](Vec2 p) { return engine::Vec3(p.x / 100, p.y / 100, 0); };
    scene.worldToScreen = [](engine::Vec3 p) { return Vec2(p.x * 100, p.y * 100); };
    scene.skinAt = [](Vec2) { return true; };
    scene.canvas = {{5.625f, 12.18f}, 1, 1, 5.12f};
    for (Lane& lane : lanes) {
        lane.canvas.ApplyLayer2();
        lane.driver.Reset_Canvas_On_Play = false;
        lane.driver.Enable();
        lane.driver.Pen_Width = 10;
    }
    // The second canvas keeps its history, as the drawing screen's does.
    lanes[1].canvas.KeepHistory(&lanes[1].log);
    lanes[1].log.Begin(lanes[1].canvas.layer1());
    Penwork::PointerState pointer{1, {400, 1100}, true, true};
    int frame = 0;
    float step = 13;
    for (auto _ : state) {
        // Each stroke as a player makes it: held still through the 0.75 s hold gate, drawn
        // for half a second, then the finger lifts for a frame.
        const int phase = frame % 77;
        pointer.held = phase != 76;
        pointer.pressedThisFrame = phase == 0;
        if (phase >= 46) {
            pointer.position.x += step;
            pointer.position.y += 0.37f * step;
        }
        if (pointer.position.x > 760 || pointer.position.x < 360) step = -step;
        ++frame;
        // The lanes take turns going first, so neither gains from running second.
        for (int turn = 0; turn < 2; ++turn) {
            Lane& lane = lanes[(frame & 1) ^ turn];
            auto start = Clock::now();
            Penwork::FrameResult result = lane.driver.Frame(pointer, 1 / 60.0f, scene);
            Penwork::LayerTextures::Upload(lane.canvas, result.changes, lane.committed,
                                           lane.stroke);
            lane.committed.TakeChangedRegion();
            lane.stroke.TakeChangedRegion();
            lane.seconds += Since(start);
        }
    }
    const double n = static_cast<double>(state.iterations());
    Report(state, lanes[1].seconds / n, 1.0);
    state.counters["plain_us"] = lanes[0].seconds / n * 1e6;
    state.counters["log_overhead"] = lanes[1].seconds / lanes[0].seconds - 1;
    state.counters["log_target"] = 0.01;
    state.counters["log_entries"] = lanes[1].log.Entries();
}
void DrawingFrame_Zoomed3x(benchmark::State& state) { DrawingFrameAt(state, 3); }

}  // namespace

BENCHMARK(Anchor_CopyLayer)->Unit(benchmark::kMicrosecond);
BENCHMARK(PaintStep_Segment40_R20)->Unit(benchmark::kMicrosecond);
BENCHMARK(PaintStep_Literal)->Unit(benchmark::kMicrosecond);
BENCHMARK(Commit_TypicalStroke)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Commit_WholeLayerStroke)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(FillPass)->Arg(250)->Arg(509)->UseManualTime()->Iterations(200)->Unit(
    benchmark::kMicrosecond);
BENCHMARK(FillRegion)
    ->Arg(250)
    ->Arg(509)
    ->UseManualTime()
    ->Iterations(50)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(DrawingFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(DrawingFrame_Zoomed3x)->Unit(benchmark::kMicrosecond);
BENCHMARK(DrawingFrame_StrokeLog)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
