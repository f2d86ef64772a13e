/*
 * Checks which lines a text cache keeps when it reaches its limit on entries or on texture bytes,
 * and how lookups tell lines apart. The fixture draws into a small surface in memory, so textures
 * can be made without a window. Tests hand new textures to the cache and do not destroy them
 * themselves.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "backends/sdl/SdlTextCache.h"

namespace {

class SdlTextCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface_, nullptr);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr);
    }
    // The renderer goes before the surface it draws into. A cache is local to its test body, so it
    // is already gone when its textures' renderer is destroyed.
    void TearDown() override {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    SDL_Texture* MakeTexture(int w, int h) {
        return SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

TEST_F(SdlTextCacheTest, DropsTheLeastRecentlyUsedLine) {
    backends::SdlTextCache cache(2);
    cache.Insert("score", 20, false, MakeTexture(4, 4), 4, 4);
    cache.Insert("best", 20, false, MakeTexture(4, 4), 4, 4);
    ASSERT_NE(cache.Find("score", 20, false), nullptr);  // now "best" is the oldest
    cache.Insert("level", 20, false, MakeTexture(4, 4), 4, 4);
    EXPECT_EQ(cache.Count(), 2u);
    EXPECT_NE(cache.Find("score", 20, false), nullptr);
    EXPECT_EQ(cache.Find("best", 20, false), nullptr);
    EXPECT_NE(cache.Find("level", 20, false), nullptr);
    // The number and the flag belong to the key: the same text with either one changed is another
    // line.
    EXPECT_EQ(cache.Find("level", 21, false), nullptr);
    EXPECT_EQ(cache.Find("level", 20, true), nullptr);
}

TEST_F(SdlTextCacheTest, ByteBudgetEvictsButKeepsTheNewestLine) {
    // The budget is 16384 bytes. At 4 bytes a pixel "a" and "b" take 4096 each and fit together,
    // while "huge" takes 65536 and exceeds it alone, yet stays as the newest.
    backends::SdlTextCache cache(100, 64 * 64 * 4);
    cache.Insert("a", 10, false, MakeTexture(32, 32), 32, 32);
    cache.Insert("b", 10, false, MakeTexture(32, 32), 32, 32);
    cache.Insert("huge", 10, false, MakeTexture(128, 128), 128, 128);
    EXPECT_EQ(cache.Count(), 1u);
    const backends::SdlTextCache::Entry* huge = cache.Find("huge", 10, false);
    ASSERT_NE(huge, nullptr);
    EXPECT_EQ(huge->width, 128);

    cache.Insert("huge", 10, false, MakeTexture(16, 16), 16, 16);  // replacing a line frees its old texture
    EXPECT_EQ(cache.Count(), 1u);
    ASSERT_NE(cache.Find("huge", 10, false), nullptr);
    EXPECT_EQ(cache.Find("huge", 10, false)->width, 16);
    cache.Clear();
    EXPECT_EQ(cache.Count(), 0u);
    EXPECT_EQ(cache.Find("huge", 10, false), nullptr);
}

}  // namespace
