/*
 * Drives the key generator through an injected clock and seed, so that time and the random part
 * can be held still or moved at will. The first eight characters of a key carry the time and the
 * rest must keep keys apart and in order within one millisecond. Each test collects keys in
 * creation order and checks that plain string order agrees with it. The last test shares one
 * generator between threads and also compares generators with different seeds or none given.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>
#include <vector>

#include "db/DbPath.h"
#include "db/PushKeyGenerator.h"

namespace {

using engine::db::PushKeyGenerator;

// Expects keys in creation order. The set drops duplicates, so a smaller size means that a key
// repeated.
void ExpectSortedAndUnique(const std::vector<std::string>& keys) {
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());
    for (const std::string& key : keys) {
        ASSERT_EQ(key.size(), PushKeyGenerator::kKeyLength);
        ASSERT_TRUE(engine::db::DbPath::IsValidKey(key)) << key;
    }
}

TEST(PushKeyGenerator, KeysSortInCreationOrderWithinOneMillisecond) {
    PushKeyGenerator generator([] { return int64_t{1700000000000}; }, 7);
    std::vector<std::string> keys;
    for (int i = 0; i < 20000; ++i) keys.push_back(generator.Next());
    ExpectSortedAndUnique(keys);
    // Equal time parts show that the order of all 20000 keys came from the characters after the
    // eighth.
    EXPECT_EQ(keys.front().substr(0, 8), keys.back().substr(0, 8));
}

TEST(PushKeyGenerator, KeysSortByTimeAndStayOrderedWhenTheClockStepsBack) {
    std::vector<int64_t> times = {1000, 1000, 5000, 4000, 4000, 900, 6000, 6000, 7000};
    std::size_t at = 0;
    // Each clock call takes the next time, and the last one repeats if the list runs out. The
    // assertions on keys[1] and keys[2] rely on one clock call per key.
    PushKeyGenerator generator([&] { return times[std::min(at++, times.size() - 1)]; }, 11);
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < times.size(); ++i) keys.push_back(generator.Next());
    ExpectSortedAndUnique(keys);
    // A later millisecond sorts after every key of an earlier one, whatever their random parts.
    EXPECT_LT(keys[1], keys[2]);
    EXPECT_EQ(keys[0].substr(0, 8), keys[1].substr(0, 8));
    EXPECT_NE(keys[1].substr(0, 8), keys[2].substr(0, 8));
}

TEST(PushKeyGenerator, TheTimePartEncodesMilliseconds) {
    PushKeyGenerator generator([] { return int64_t{0}; }, 1);
    EXPECT_EQ(generator.Next().substr(0, 8), "--------");
    // 4097 is 1*4096 + 0*64 + 1, and the digits 0 and 1 are written as '-' and '0'.
    PushKeyGenerator later([] { return int64_t{64 * 64 + 1}; }, 1);
    EXPECT_EQ(later.Next().substr(0, 8), "-----0-0");  // digits 1, 0, 1 in base 64
}

TEST(PushKeyGenerator, ThreadsSharingAGeneratorGetDistinctKeysAndSeedsDiffer) {
    PushKeyGenerator shared;
    std::vector<std::vector<std::string>> perThread(4);
    std::vector<std::thread> threads;
    // The outer vector keeps its size, so each thread's reference to its own list stays valid
    // without a lock.
    for (auto& keys : perThread) {
        threads.emplace_back([&shared, &keys] {
            for (int i = 0; i < 2000; ++i) keys.push_back(shared.Next());
        });
    }
    for (auto& thread : threads) thread.join();
    std::set<std::string> all;
    for (const auto& keys : perThread) {
        EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));  // each thread sees its own keys in order
        all.insert(keys.begin(), keys.end());
    }
    EXPECT_EQ(all.size(), 8000u);

    // Two players whose clocks agree still get different keys: the random part comes from the system.
    PushKeyGenerator a([] { return int64_t{42}; }, 1);
    PushKeyGenerator b([] { return int64_t{42}; }, 2);
    EXPECT_NE(a.Next(), b.Next());
    // Dropping the time part keeps a clock tick between the two calls from making the keys differ.
    EXPECT_NE(PushKeyGenerator().Next().substr(8), PushKeyGenerator().Next().substr(8));
}

}  // namespace
