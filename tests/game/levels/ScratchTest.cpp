#include <gtest/gtest.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include "tests/game/levels/LevelSearch.h"

TEST(LevelScratch, Search) {
    const char* env = std::getenv("LVL");
    int lvl = env ? std::atoi(env) : 1;
    auto t0 = std::chrono::steady_clock::now();
    std::string log;
    auto trace = levels::SearchWinningTrace(lvl, 3000, &log);
    auto t1 = std::chrono::steady_clock::now();
    std::printf("%s\n%.2f s\n", log.c_str(), std::chrono::duration<double>(t1 - t0).count());
    if (trace) for (auto& e : trace->events) std::printf("%d %s %d\n", e.frame, e.button.c_str(), e.down);
}
