#include <benchmark/benchmark.h>

#include <string>

#include "app/Driver.h"
#include "backends/headless/HeadlessRenderer.h"
#include "engine/core/Engine.h"
#include "engine/data/MemorySettingsStore.h"

namespace {

/// The driver's "settings" reply for a store of state.range(0) keys; it should grow linearly with the keys.
void BM_DriverSettings(benchmark::State& state) {
    engine::MemorySettingsStore settings;
    for (int64_t i = 0; i < state.range(0); ++i) settings.SetInt("KEY_" + std::to_string(100000 + i), 1);
    engine::Engine engine;
    backends::HeadlessRenderer renderer(8, 8);
    app::Driver driver(engine, renderer, settings, {});
    for (auto _ : state) benchmark::DoNotOptimize(driver.HandleLine(R"({"cmd":"settings"})"));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DriverSettings)->RangeMultiplier(4)->Range(1250, 20000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
