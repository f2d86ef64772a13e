/*
 * Stands in for a real renderer in tests by expanding indexed triangles into a list that can be
 * inspected. A frame goes through BeginFrame, DrawTriangles and EndFrame, each leaving an entry in
 * the log. Triangles cover the latest frame, while the log and counters build up over the object's
 * life.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/IRenderer.h"

namespace testing_render {

/// A renderer double that keeps every triangle it is given, as flat lists of corners.
struct RecordingRenderer final : engine::IRenderer {
    struct Triangle {
        engine::Vertex v[3];
    };

    int width = 540;
    int height = 960;
    engine::Color clearColor{};
    int frames = 0;
    int drawCalls = 0;
    std::vector<Triangle> triangles;
    std::vector<std::string> log;  // "begin", "draw", "end" and whatever overlays append

    [[nodiscard]] int Width() const override { return width; }
    [[nodiscard]] int Height() const override { return height; }
    // Drops the previous frame's triangles but keeps the log, so a test comparing the log across
    // frames must clear it itself.
    void BeginFrame(engine::Color clear) override {
        clearColor = clear;
        triangles.clear();
        log.push_back("begin");
    }
    void DrawTriangles(const engine::Vertex* vertices, int vertexCount, const int* indices, int indexCount) override {
        ++drawCalls;
        log.push_back("draw");
        // Stops before an incomplete group of three, so leftover indices are ignored.
        for (int i = 0; i + 2 < indexCount; i += 3) {
            Triangle t{};
            for (int k = 0; k < 3; ++k) {
                const int index = indices[i + k];
                // An index out of range leaves that corner at its default value; the triangle is
                // still recorded.
                if (index >= 0 && index < vertexCount) t.v[k] = vertices[index];
            }
            triangles.push_back(t);
        }
    }
    void DrawText(std::string_view, engine::Vector2, float, engine::Color, engine::TextAnchor, bool) override {}
    // Text measures as zero and is not recorded.
    [[nodiscard]] engine::Vector2 MeasureText(std::string_view, float, bool) override { return {}; }
    void SetClipRect(const std::optional<engine::Rect>&) override {}
    void EndFrame() override {
        ++frames;
        log.push_back("end");
    }
    bool SavePng(const std::string&) override { return false; }

    /// Triangles whose first corner has exactly this colour.
    [[nodiscard]] std::vector<Triangle> WithColor(engine::Color c) const {
        std::vector<Triangle> out;
        for (const Triangle& t : triangles) {
            // Exact comparison, so blended or tinted colours must be given exactly as drawn.
            if (t.v[0].color == c) out.push_back(t);
        }
        return out;
    }
};

}  // namespace testing_render
