// What one frame of the runtime costs apart from drawing: input, enter-frame over a stage of
// many listening objects, the main clock with running tweens, and the painter's walk into the
// recording backend.
#include <benchmark/benchmark.h>

#include "platform/app/Runtime.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/tween/Juggler.h"

using namespace platform;

static void BM_RuntimeFrame(benchmark::State& state) {
    app::RuntimeConfig c;
    c.headless = true;
    c.recordingOnly = true;
    app::Runtime rt(c);
    if (!rt.open()) {
        state.SkipWithError("runtime did not open");
        return;
    }
    const int n = static_cast<int>(state.range(0));
    auto layer = display::Sprite::create();
    rt.stage()->addChild(layer);
    int listened = 0;
    for (int i = 0; i < n; ++i) {
        auto q = display::Quad::create(10, 10, 0x336699);
        q->setPosition(i % 100 * 10.0, i / 100 * 10.0);
        q->addEventListener(display::Event::ENTER_FRAME,
                            [&listened](display::Event&) { ++listened; });
        rt.juggler().tween(q, 1.0, {{"alpha", 0.5}}, {.repeatCount = 0, .reverse = true});
        layer->addChild(q);
    }
    for (auto _ : state)
        rt.runFrame(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations());
    benchmark::DoNotOptimize(listened);
}
BENCHMARK(BM_RuntimeFrame)->Arg(0)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
