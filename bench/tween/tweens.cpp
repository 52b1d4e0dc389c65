// 1000 running tweens advanced by one frame, on the animation clock and on the property engine.
#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/tween/Juggler.h"
#include "platform/tween/PropertyTweener.h"

using namespace platform::tween;

namespace {

// A target with the dispatch cost of a typical display object: a few name comparisons.
class Node : public TweenTarget {
public:
    // Returns false for an unknown name and leaves out untouched; the comma expression assigns and
    // yields true in one return.
    bool getTweenProperty(std::string_view name, double& out) const override {
        if (name == "x")
            return (out = x, true);
        if (name == "y")
            return (out = y, true);
        if (name == "alpha")
            return (out = alpha, true);
        return false;
    }
    bool setTweenProperty(std::string_view name, double value) override {
        if (name == "x")
            return (x = value, true);
        if (name == "y")
            return (y = value, true);
        if (name == "alpha")
            return (alpha = value, true);
        return false;
    }
    double x = 0, y = 0, alpha = 1;
};

// In seconds, the unit the juggler is advanced by.
constexpr double FRAME = 1.0 / 60.0;

void BM_Juggler1000Tweens(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Juggler juggler;
    // Holds a share of every target until the benchmark ends, so none depends on the juggler to
    // stay alive.
    std::vector<std::shared_ptr<Node>> nodes;
    for (int i = 0; i < n; ++i) {
        auto node = std::make_shared<Node>();
        nodes.push_back(node);
        // Ten seconds is 600 frames, which a long run passes, so the repeat and reverse settings
        // come into play inside the timed loop.
        juggler.tween(node, 10.0, {{"x", 100}, {"alpha", 0}},
                      {.transition = "easeInOut", .repeatCount = 0, .reverse = true});
    }
    juggler.advanceTime(FRAME);  // every tween has started
    for (auto _ : state)
        juggler.advanceTime(FRAME);
    // Counts one item per tween and frame, though each tween moves two properties, x and alpha.
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Juggler1000Tweens)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_PropertyTweener1000Tweens(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // Time moves only through advanceMs, so the speed of the machine has no influence on how far
    // the tweens get.
    auto clock = std::make_shared<platform::core::ManualClock>();
    PropertyTweener engine(clock);
    std::vector<std::shared_ptr<Node>> nodes;
    for (int i = 0; i < n; ++i) {
        auto node = std::make_shared<Node>();
        nodes.push_back(node);
        // Long enough to stay running: even read as milliseconds, 1e9 lasts 62,500,000 steps of 16
        // ms.
        engine.tween(node, 1e9, {{"x", 100}, {"alpha", 0}}, {.ease = "LINEAR"});
    }
    // Keeps the work of the first update out of the timing.
    engine.update();
    for (auto _ : state) {
        // The clock must move before update, or the engine would see the same time again.
        clock->advanceMs(16);
        engine.update();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PropertyTweener1000Tweens)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
