// The level solver on the numbered levels: time per level, states and simulated ticks per second.
// Run alone with: upbounce-bench --benchmark_filter=BM_Solve
#include <benchmark/benchmark.h>

#include "game/content/normal/NumberedLevels.h"
#include "game/solver/LevelPlay.h"
#include "game/solver/LevelSolver.h"

namespace {

using game::solver::SolveResult;

game::solver::SolveRequest AllStarsOf(int level) {
    game::solver::SolveRequest request;
    request.level = game::solver::LevelSource::Numbered(level);
    request.requiredStars = game::solver::kAllStars;
    request.budgetMs = 600'000.0;
    return request;
}

/// The pictures and sounds are made once per program, by the first game: not part of any solve.
void WarmUp() {
    static const bool done = [] {
        const game::solver::LevelPlay play(game::solver::LevelSource::Numbered(1));
        return play.Started();
    }();
    (void)done;
}

void Report(benchmark::State& state, const SolveResult& r) {
    using benchmark::Counter;
    state.counters["found"] = r.found ? 1.0 : 0.0;
    state.counters["stars"] = r.stars;
    state.counters["runTicks"] = r.ticks;
    state.counters["states"] = static_cast<double>(r.statesExplored);
    state.counters["states/s"] = Counter(static_cast<double>(r.statesExplored), Counter::kIsIterationInvariantRate);
    state.counters["ticks/s"] = Counter(static_cast<double>(r.ticksSimulated), Counter::kIsIterationInvariantRate);
}

/// One numbered level with all its stars.
void BM_SolveLevel(benchmark::State& state) {
    WarmUp();
    const game::solver::SolveRequest request = AllStarsOf(static_cast<int>(state.range(0)));
    SolveResult result;
    for (auto _ : state) result = game::solver::SolveLevel(request);
    Report(state, result);
}
BENCHMARK(BM_SolveLevel)->DenseRange(1, 30)->Iterations(1)->Unit(benchmark::kMillisecond);

/// Every numbered level with all its stars, one after the other: the figure for the whole catalogue.
void BM_SolveAllLevels(benchmark::State& state) {
    WarmUp();
    int found = 0;
    double states = 0.0;
    double ticks = 0.0;
    for (auto _ : state) {
        found = 0;
        states = 0.0;
        ticks = 0.0;
        for (int n = 1; n <= game::NumberedLevels().NLevels(); ++n) {
            const SolveResult r = game::solver::SolveLevel(AllStarsOf(n));
            found += r.found ? 1 : 0;
            states += static_cast<double>(r.statesExplored);
            ticks += static_cast<double>(r.ticksSimulated);
        }
    }
    using benchmark::Counter;
    state.counters["found"] = found;
    state.counters["states/s"] = Counter(states, Counter::kIsIterationInvariantRate);
    state.counters["ticks/s"] = Counter(ticks, Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SolveAllLevels)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
