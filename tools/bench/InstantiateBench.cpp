#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"

namespace {

using engine::Engine;
using engine::GameObject;

/// A small behaviour with settings and hooks, like a typical game component.
class Mover : public engine::Component {
public:
    float speed = 2.0f;
    engine::Vector3 direction{0.0f, 1.0f, 0.0f};

protected:
    void Awake() override {
        const float len = direction.Length();
        if (len > 0.0f) direction = direction / len;
    }
    void Update() override { transform().Translate(direction * speed); }
};

/// A component with no behaviour, standing in for drawing data.
class Tint : public engine::Component {
public:
    engine::Color color{1.0f, 0.5f, 0.25f, 1.0f};
    int order = 0;
};

// Four levels: the root, 3 children, 9 grandchildren and 7 great-grandchildren (20 objects).
void BuildTree(Engine& e, GameObject& root) {
    root.AddComponent<Mover>();
    root.AddComponent<Tint>();
    int made = 0;
    auto add = [&](GameObject& parent) -> GameObject& {
        GameObject& o = e.CreateObject("part" + std::to_string(made++), &parent.transform());
        o.transform().SetLocalPosition({0.5f * static_cast<float>(made), 0.25f, 0.0f});
        o.AddComponent<Tint>().order = made;
        if (made % 2 == 0) o.AddComponent<Mover>();
        return o;
    };
    int grandchildren = 0;
    for (int c = 0; c < 3; ++c) {
        GameObject& child = add(root);
        for (int g = 0; g < 3; ++g) {
            GameObject& grand = add(child);
            if (grandchildren++ < 7) add(grand);
        }
    }
}

int CountTree(const GameObject& o) {
    int n = 1;
    for (const auto& c : o.Children()) n += CountTree(*c);
    return n;
}

// Instantiation alone; destroying the copy is kept out of the timed region.
void BM_Instantiate20(benchmark::State& state) {
    Engine e;
    const engine::Template tmpl("Tree", [&e](GameObject& root) { BuildTree(e, root); });
    if (CountTree(e.Instantiate(tmpl)) != 20) {
        state.SkipWithError("template does not have 20 objects");
        return;
    }
    e.Tick();
    for (auto _ : state) {
        GameObject& obj = e.Instantiate(tmpl);
        benchmark::DoNotOptimize(&obj);
        state.PauseTiming();
        e.Destroy(obj);
        e.Tick();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_Instantiate20);

// A full pass: instantiate, destroy, and the frame that frees it.
void BM_Instantiate20AndDestroy(benchmark::State& state) {
    Engine e;
    const engine::Template tmpl("Tree", [&e](GameObject& root) { BuildTree(e, root); });
    for (auto _ : state) {
        GameObject& obj = e.Instantiate(tmpl);
        benchmark::DoNotOptimize(&obj);
        e.Destroy(obj);
        e.Tick();
    }
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_Instantiate20AndDestroy);

}  // namespace
