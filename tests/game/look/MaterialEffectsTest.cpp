/*
 * Tests how the game's effects hand a material to the picture beside them and keep its parameters
 * up to date. The common path is to add the components to an object, tick the engine, and then
 * compare the effect's material with the one on the Image or SpriteRenderer. Values set on an
 * effect reach the material during a tick, so each check of a new value follows one. The material
 * library is reached without going through the engine, and the fixture registers the game's
 * entries before each test.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/look/Materials.h"
#include "game/look/SpriteGrayscale.h"
#include "game/look/UIGrayscale.h"
#include "game/look/UIRoundBg.h"

namespace {

using engine::GameObject;
using engine::Material;

// Reaches the material a test effect names, so a missing library entry can be tried.
class UnknownEffect final : public game::UIEffectBase {
public:
    int updates = 0;

protected:
    [[nodiscard]] std::string_view MaterialName() const override { return "test-material-nobody-registered"; }
    // Writes the running count of calls, so the material itself shows how many updates have
    // reached it.
    void UpdateMaterialParams(Material& mat) override { mat.SetFloat("_Frames", static_cast<float>(++updates)); }
};

struct MaterialEffectsTest : ::testing::Test {
    engine::Engine engine;

    // Repeating this for each test is harmless: entries of the same name are replaced, as the
    // first test checks.
    MaterialEffectsTest() { game::RegisterMaterials(); }

    // The Image goes on before the effect, so the effect has a picture beside it from the moment
    // it is added.
    template <class Effect>
    Effect& WithImage(const char* name) {
        GameObject& obj = engine.CreateObject(name);
        obj.AddComponent<engine::Image>();
        return obj.AddComponent<Effect>();
    }
};

TEST_F(MaterialEffectsTest, TheGameMaterialsAreRegisteredWithTheirParameters) {
    const Material* sprite = engine::MaterialLibrary::Find("sprite-grayscale");
    const Material* ui = engine::MaterialLibrary::Find("ui-grayscale");
    const Material* round = engine::MaterialLibrary::Find("ui-round-bg");
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(round, nullptr);
    EXPECT_TRUE(sprite->HasFloat("_Grayscale"));
    EXPECT_TRUE(ui->HasFloat("_Grayscale"));
    EXPECT_TRUE(round->HasFloat("_BgWidth"));
    EXPECT_TRUE(round->HasFloat("_BgHeight"));
    const size_t count = engine::MaterialLibrary::Count();
    game::RegisterMaterials();  // again: replaced in place, not added
    EXPECT_EQ(engine::MaterialLibrary::Count(), count);
}

// Two objects with the same effect show whether their copies are separate: only A's grey value
// changes, and B's image and the library's entry must both stay at 0.
TEST_F(MaterialEffectsTest, GreyOutIsWrittenEveryFrameIntoAPrivateCopyOnTheImage) {
    auto& a = WithImage<game::UIGrayscale>("A");
    auto& b = WithImage<game::UIGrayscale>("B");
    engine.Tick();
    auto* imageA = a.GetComponent<engine::Image>();
    auto* imageB = b.GetComponent<engine::Image>();
    ASSERT_NE(imageA, nullptr);
    ASSERT_NE(imageB, nullptr);
    ASSERT_TRUE(a.GetMaterial());
    EXPECT_EQ(imageA->material, a.GetMaterial());
    EXPECT_NE(a.GetMaterial(), b.GetMaterial());
    EXPECT_EQ(a.GetMaterial()->name, "ui-grayscale");

    a.grayscale = 1.0f;
    EXPECT_EQ(imageA->Grayscale(), 0.0f);  // shown from the next frame
    engine.Tick();
    EXPECT_EQ(imageA->Grayscale(), 1.0f);
    EXPECT_EQ(imageB->Grayscale(), 0.0f);
    ASSERT_NE(engine::MaterialLibrary::Find("ui-grayscale"), nullptr);
    // Had the effect written into the shared entry, this would read 1 and later users of the
    // material would start out grey.
    EXPECT_EQ(engine::MaterialLibrary::Find("ui-grayscale")->GetFloat("_Grayscale"), 0.0f);

    // Going back to 0 shows that the value is written again on later frames and not just when it
    // first turns grey.
    a.grayscale = 0.0f;
    engine.Tick();
    EXPECT_EQ(imageA->Grayscale(), 0.0f);
}

TEST_F(MaterialEffectsTest, SpriteGreyOutGoesToTheSpriteRendererWhenThereIsNoImage) {
    GameObject& obj = engine.CreateObject("Block");
    auto& renderer = obj.AddComponent<engine::SpriteRenderer>();
    auto& grey = obj.AddComponent<game::SpriteGrayscale>();
    // Set before the first tick, so the very first frame already carries the value.
    grey.grayscale = 0.4f;
    engine.Tick();
    EXPECT_EQ(renderer.material, grey.GetMaterial());
    ASSERT_TRUE(renderer.material);
    EXPECT_EQ(renderer.material->name, "sprite-grayscale");
    EXPECT_FLOAT_EQ(renderer.Grayscale(), 0.4f);
}

TEST_F(MaterialEffectsTest, RoundBackgroundFollowsItsRectangleFromTheNextFrame) {
    GameObject& obj = engine.CreateObject("Panel");
    auto& rt = obj.AddComponent<engine::RectTransform>();
    rt.sizeDelta = {300.0f, 120.0f};
    auto& image = obj.AddComponent<engine::Image>();
    auto& round = obj.AddComponent<game::UIRoundBg>();
    engine.Tick();
    ASSERT_EQ(image.material, round.GetMaterial());
    // Two null pointers would pass the comparison above, so this check has to come before the
    // material is read.
    ASSERT_TRUE(image.material);
    EXPECT_EQ(image.material->name, engine::Image::kRoundBackground);
    EXPECT_EQ(image.material->GetFloat("_BgWidth"), 300.0f);
    EXPECT_EQ(image.material->GetFloat("_BgHeight"), 120.0f);
    // Only the rectangle changes here; the effect is not told, and has to pick up the new size
    // itself during the tick.
    rt.sizeDelta = {420.0f, 80.0f};
    engine.Tick();
    EXPECT_EQ(image.material->GetFloat("_BgWidth"), 420.0f);
    EXPECT_EQ(image.material->GetFloat("_BgHeight"), 80.0f);
}

TEST_F(MaterialEffectsTest, AMaterialMissingFromTheLibraryBecomesAFreshOneOfThatName) {
    GameObject& obj = engine.CreateObject("Odd");
    auto& image = obj.AddComponent<engine::Image>();
    auto& effect = obj.AddComponent<UnknownEffect>();
    // Three frames give exactly one update each, hence the 3 expected in _Frames below.
    engine.Step(3);
    ASSERT_TRUE(effect.GetMaterial());
    EXPECT_EQ(image.material, effect.GetMaterial());
    EXPECT_EQ(effect.GetMaterial()->name, "test-material-nobody-registered");
    EXPECT_EQ(effect.GetMaterial()->GetFloat("_Frames"), 3.0f);
}

// With neither Image nor SpriteRenderer on the object, the effect has nowhere to put its material,
// yet the tick must still create and fill it.
TEST_F(MaterialEffectsTest, AnObjectWithoutAPictureStillKeepsAndWritesItsCopy) {
    auto& grey = engine.CreateObject("Bare").AddComponent<game::UIGrayscale>();
    grey.grayscale = 1.0f;
    engine.Tick();
    ASSERT_TRUE(grey.GetMaterial());
    EXPECT_EQ(grey.GetMaterial()->GetFloat("_Grayscale"), 1.0f);
}

}  // namespace
