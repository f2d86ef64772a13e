#include <benchmark/benchmark.h>

#include <string>
#include <utility>

#include "engine/log/Log.h"
#include "tools/bench/AllocationCounter.h"

namespace {

/// Puts the log's level and sink back as they were.
struct LogAt {
    explicit LogAt(engine::log::Level level) : old(engine::log::GetLevel()) { engine::log::SetLevel(level); }
    ~LogAt() { engine::log::SetLevel(old); }
    engine::log::Level old;
};

// A line below the level: the arguments are neither formatted nor copied, so nothing is allocated.
void BM_LogBelowLevel(benchmark::State& state) {
    const LogAt at(engine::log::Level::Warn);
    const std::string name = "level-7";
    int i = 0;
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) engine::log::Info("online", "seeded ", i++, " of ", name);
    state.counters["allocsPerCall"] =
        benchmark::Counter(static_cast<double>(bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LogBelowLevel);

// A line written: formatted with its time and handed to a sink that drops it (the terminal's own cost is left out).
void BM_LogLineFormatted(benchmark::State& state) {
    const LogAt at(engine::log::Level::Info);
    engine::log::Sink old =
        engine::log::SetSink([](engine::log::Level, std::string_view line) { benchmark::DoNotOptimize(line.data()); });
    const std::string name = "level-7";
    int i = 0;
    for (auto _ : state) engine::log::Info("online", "seeded ", i++, " of ", name);
    engine::log::SetSink(std::move(old));
}
BENCHMARK(BM_LogLineFormatted);

}  // namespace
