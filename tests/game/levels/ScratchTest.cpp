/*
 * Two console probes that assert nothing, so a failed search or start still passes: one times a
 * search for a winning trace and prints its events, the other prints the body's motion in level 1
 * with no input.
 */
#include <gtest/gtest.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include "tests/game/levels/LevelSearch.h"

TEST(LevelScratch, Search) {
    const char* env = std::getenv("LVL");
    // Unset means level 1; text that does not begin with a number becomes 0.
    int lvl = env ? std::atoi(env) : 1;
    auto t0 = std::chrono::steady_clock::now();
    std::string log;
    // Half the recorder's 6000 runs, so a level that fails here may still be recorded there.
    auto trace = levels::SearchWinningTrace(lvl, 3000, &log);
    auto t1 = std::chrono::steady_clock::now();
    std::printf("%s\n%.2f s\n", log.c_str(), std::chrono::duration<double>(t1 - t0).count());
    if (trace) for (auto& e : trace->events) std::printf("%d %s %d\n", e.frame, e.button.c_str(), e.down);
}
#include "game/GameSetup.h"
#include "tests/game/levels/LevelRun.h"
#include "game/gameplay/MyPlayer.h"
TEST(LevelScratch, Debug) {
    levels::LevelRun run(1);
    std::printf("started %d scene %d\n", run.Started(), run.engine.ActiveScene());
    std::printf("%s\n", game::DescribeGameState().dump().c_str());
    auto* b = run.Body();
    if (b) std::printf("body %.2f %.2f active %d inMenu %d\n", b->transform().Position().x, b->transform().Position().y, b->gameObject().ActiveInHierarchy(), b->inMenu);
    // The body is fetched anew after each tick and checked for null before printing.
    for (int i = 0; i < 40; ++i) { run.Tick(); b = run.Body(); if (b) std::printf("%d y %.3f v %.3f act %d died %d\n", i, b->transform().Position().y, b->VVel(), b->gameObject().ActiveInHierarchy(), run.Died()); }
}
