/*
 * Replays level 1's trace with one extra tick after each lift, so the run falls further behind the
 * recording, then prints the result without asserting; gtest runs it only when disabled tests are
 * requested.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "tests/game/levels/LevelRun.h"
TEST(ZzDrift, DISABLED_Drift) {
    levels::OwnGame g;
    levels::LevelRun run(g.engine, 1);
    const game::LevelTrace* trace = game::TraceOfLevel(1);
    size_t next = 0;
    for (int frame = 1; frame <= trace->frames; ++frame) {
        while (next < trace->events.size() && trace->events[next].frame <= frame) {
            const auto& e = trace->events[next++];
            run.Apply(e);
            if (!e.down) run.Tick();
        }
        run.Tick();
    }
    std::printf("stars %d won %d\n", run.StarsTaken(), run.TouchedWinRope());
}
