#pragma once

#include <functional>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {
class Engine;
class IRenderer;
class SettingsStore;
class GameObject;
}  // namespace engine

namespace app {

/// JSON-lines automation: one command object per input line, one reply object per output line.
/// Lets a test, a bot or a person drive the game from outside as a device-automation tool would.
class Driver {
public:
    using Json = nlohmann::ordered_json;

    Driver(engine::Engine& engine, engine::IRenderer& renderer, engine::SettingsStore& settings,
           std::function<Json()> describeGameState);

    /// Handles one line and returns the reply (one JSON object, no newline). Never throws.
    [[nodiscard]] std::string HandleLine(std::string_view line);
    /// Reads lines until end of input or a quit command; returns the exit code.
    int Run(std::istream& in, std::ostream& out);
    /// A quit command was handled.
    [[nodiscard]] bool QuitRequested() const { return quit_; }
    /// How many ticks one stepped frame runs (the game asks for more while a replay plays at 2x or 4x);
    /// one when unset.
    void SetPace(std::function<int()> ticksPerFrame) { pace_ = std::move(ticksPerFrame); }

private:
    Json Dispatch(const Json& cmd);
    Json Step(const Json& cmd);
    Json Touch(const Json& cmd);
    Json Type(const Json& cmd);
    Json Key(const Json& cmd);
    Json Wheel(const Json& cmd);
    Json Pointer(const Json& cmd, bool down, bool up);
    Json Find(const Json& cmd);
    Json Tree(const Json& cmd);
    Json State();
    Json Settings();
    Json Screenshot(const Json& cmd);
    Json Seed(const Json& cmd);
    Json Clipboard(const Json& cmd);
    engine::GameObject& Target(const Json& cmd);
    Json DescribeObject(engine::GameObject& obj);
    Json TreeOf(engine::GameObject& obj, int depth, bool includeInactive);

    engine::Engine* engine_;
    engine::IRenderer* renderer_;
    engine::SettingsStore* settings_;
    std::function<Json()> describeGameState_;
    std::function<int()> pace_;
    bool quit_ = false;
};

}  // namespace app
