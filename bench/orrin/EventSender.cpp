// Cost of raising an event: every dispatch copies the persistent list once and walks the once
// list in place. Measured for typical listener counts (a dialog's removeEvent has one or two, a
// class-wide event a dozen).
#include <benchmark/benchmark.h>

#include "orrinFramework/util/EventSender.h"

using orrinFramework::util::EventSender;

namespace {

struct Listener {
    int calls = 0;
    void onEvent(const EventSender::Sender&, const EventSender::Argument&) { ++calls; }
};

void BM_DispatchPersistent(benchmark::State& state) {
    Listener owner;
    EventSender ev(&owner);
    std::vector<Listener> listeners(static_cast<std::size_t>(state.range(0)));
    for (auto& l : listeners)
        ev.addListener(&l, &Listener::onEvent);
    for (auto _ : state)
        ev.dispatch(42);
    benchmark::DoNotOptimize(listeners.front().calls);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DispatchPersistent)->Arg(1)->Arg(4)->Arg(16)->Arg(64);

void BM_ListenOnceThenDispatch(benchmark::State& state) {
    Listener owner;
    EventSender ev(&owner);
    for (auto _ : state) {
        for (int i = 0; i < state.range(0); ++i)
            ev.listenOnce(&owner, &Listener::onEvent);
        ev.dispatch();
    }
    benchmark::DoNotOptimize(owner.calls);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ListenOnceThenDispatch)->Arg(1)->Arg(8);

void BM_HasListenerThenAdd(benchmark::State& state) {
    std::vector<Listener> listeners(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        EventSender ev;
        for (auto& l : listeners)
            if (!ev.hasListener(&l, &Listener::onEvent))
                ev.addListener(&l, &Listener::onEvent);
        benchmark::DoNotOptimize(ev.isListened());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HasListenerThenAdd)->Arg(4)->Arg(32);

}  // namespace

BENCHMARK_MAIN();
