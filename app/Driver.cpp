#include "app/Driver.h"

#include <istream>
#include <ostream>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/data/Random.h"
#include "engine/data/SettingsStore.h"
#include "engine/render/IRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace app {

namespace {

/// A command the driver cannot carry out; its message goes back to the caller.
struct CommandError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

constexpr int kMaxStepFrames = 1000000;

}  // namespace

Driver::Driver(engine::Engine& engine, engine::IRenderer& renderer, engine::SettingsStore& settings,
               std::function<Json()> describeGameState)
    : engine_(&engine), renderer_(&renderer), settings_(&settings), describeGameState_(std::move(describeGameState)) {}

std::string Driver::HandleLine(std::string_view line) {
    Json reply;
    try {
        const Json cmd = Json::parse(line);
        if (!cmd.is_object()) throw CommandError("a command is a JSON object, e.g. {\"cmd\":\"state\"}");
        reply = Dispatch(cmd);
        if (!reply.contains("ok")) {
            Json withOk{{"ok", true}};
            withOk.update(reply);
            reply = std::move(withOk);
        }
    } catch (const Json::parse_error& e) {
        reply = Json{{"ok", false}, {"error", std::string("malformed JSON: ") + e.what()}};
    } catch (const Json::exception& e) {
        reply = Json{{"ok", false}, {"error", std::string("bad argument: ") + e.what()}};
    } catch (const std::exception& e) {
        reply = Json{{"ok", false}, {"error", e.what()}};
    }
    // Replies may carry text that players typed: dump with replacement so bad UTF-8 cannot throw.
    return reply.dump(-1, ' ', false, Json::error_handler_t::replace);
}

int Driver::Run(std::istream& in, std::ostream& out) {
    std::string line;
    while (!quit_ && std::getline(in, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        out << HandleLine(line) << '\n';
        out.flush();
    }
    return 0;
}

Driver::Json Driver::Dispatch(const Json& cmd) {
    if (!cmd.contains("cmd") || !cmd["cmd"].is_string()) throw CommandError("missing \"cmd\"");
    const std::string name = cmd["cmd"].get<std::string>();
    if (name == "step") return Step(cmd);
    if (name == "touch") return Touch(cmd);
    if (name == "press") return Pointer(cmd, true, false);
    if (name == "release") return Pointer(cmd, false, true);
    if (name == "click") return Pointer(cmd, true, true);
    if (name == "find") return Find(cmd);
    if (name == "tree") return Tree(cmd);
    if (name == "state") return State();
    if (name == "settings") return Settings();
    if (name == "screenshot") return Screenshot(cmd);
    if (name == "seed") return Seed(cmd);
    if (name == "quit") {
        quit_ = true;
        return Json{{"ok", true}};
    }
    throw CommandError("unknown command '" + name + "'");
}

Driver::Json Driver::Step(const Json& cmd) {
    const int frames = cmd.value("frames", 1);
    if (frames < 0 || frames > kMaxStepFrames) throw CommandError("frames must be 0 to 1000000");
    for (int i = 0; i < frames && !engine_->QuitRequested(); ++i) engine_->Tick();
    return Json{{"ok", true}, {"frame", engine_->FrameCount()}};
}

Driver::Json Driver::Touch(const Json& cmd) {
    const std::string phase = cmd.at("phase").get<std::string>();
    engine::InputEvent e;
    if (phase == "down") {
        e.type = engine::InputEvent::Type::PointerDown;
    } else if (phase == "move") {
        e.type = engine::InputEvent::Type::PointerMove;
    } else if (phase == "up") {
        e.type = engine::InputEvent::Type::PointerUp;
    } else {
        throw CommandError("phase must be down, move or up");
    }
    e.position = {cmd.at("x").get<float>(), cmd.at("y").get<float>()};
    e.fingerId = cmd.value("finger", 0);
    engine_->input().Push(e);
    return Json{{"ok", true}};
}

engine::GameObject& Driver::Target(const Json& cmd) {
    const std::string path = cmd.at("target").get<std::string>();
    engine::GameObject* obj = engine_->Find(path);
    if (!obj) throw CommandError("no object (or more than one) named '" + path + "'");
    return *obj;
}

Driver::Json Driver::Pointer(const Json& cmd, bool down, bool up) {
    engine::GameObject& obj = Target(cmd);
    if (!obj.ActiveInHierarchy()) throw CommandError("'" + obj.name + "' is not active");
    const auto center = engine_->ui().ScreenCenterOf(obj);
    if (!center) throw CommandError("'" + obj.name + "' is not on a canvas");
    engine::InputEvent e;
    e.position = *center;
    // press and release only queue the event (it takes effect in the next step); click runs the
    // press frame and the lift frame itself, since a click needs both.
    int frames = 0;
    if (down) {
        e.type = engine::InputEvent::Type::PointerDown;
        engine_->input().Push(e);
    }
    if (down && up) {
        engine_->Tick();
        ++frames;
    }
    if (up) {
        e.type = engine::InputEvent::Type::PointerUp;
        engine_->input().Push(e);
    }
    if (down && up) {
        engine_->Tick();
        ++frames;
    }
    return Json{{"ok", true}, {"x", center->x}, {"y", center->y}, {"frames", frames}, {"frame", engine_->FrameCount()}};
}

Driver::Json Driver::DescribeObject(engine::GameObject& obj) {
    const engine::Vector3 p = obj.transform().Position();
    Json j{{"ok", true},
           {"found", true},
           {"name", obj.name},
           {"activeSelf", obj.ActiveSelf()},
           {"activeInHierarchy", obj.ActiveInHierarchy()},
           {"position", {{"x", p.x}, {"y", p.y}, {"z", p.z}}}};
    if (!obj.tag.empty()) j["tag"] = obj.tag.Text();
    if (auto* text = obj.GetComponent<engine::Text>()) j["text"] = text->text;
    if (auto* button = obj.GetComponent<engine::Button>()) j["interactable"] = button->interactable;
    if (const auto center = engine_->ui().ScreenCenterOf(obj)) j["screen"] = {{"x", center->x}, {"y", center->y}};
    return j;
}

Driver::Json Driver::Find(const Json& cmd) {
    const std::string path = cmd.at("target").get<std::string>();
    engine::GameObject* obj = engine_->Find(path);
    if (!obj) return Json{{"ok", true}, {"found", false}};
    return DescribeObject(*obj);
}

Driver::Json Driver::TreeOf(engine::GameObject& obj, int depth, bool includeInactive) {
    Json node{{"name", obj.name}, {"active", obj.ActiveSelf()}};
    if (auto* text = obj.GetComponent<engine::Text>()) node["text"] = text->text;
    if (depth > 0 && !obj.Children().empty()) {
        Json children = Json::array();
        for (const auto& child : obj.Children()) {
            if (includeInactive || child->ActiveSelf()) children.push_back(TreeOf(*child, depth - 1, includeInactive));
        }
        node["children"] = std::move(children);
    }
    return node;
}

Driver::Json Driver::Tree(const Json& cmd) {
    const int depth = cmd.value("depth", 64);
    const bool includeInactive = cmd.value("inactive", false);
    Json roots = Json::array();
    if (cmd.contains("target")) {
        roots.push_back(TreeOf(Target(cmd), depth, true));
    } else {
        for (const auto& root : engine_->Roots()) {
            if (includeInactive || root->ActiveSelf()) roots.push_back(TreeOf(*root, depth, includeInactive));
        }
    }
    return Json{{"ok", true}, {"roots", std::move(roots)}};
}

Driver::Json Driver::State() {
    Json j{{"ok", true}, {"frame", engine_->FrameCount()}, {"timeScale", engine_->TimeScale()}};
    if (describeGameState_) j.update(describeGameState_());
    return j;
}

Driver::Json Driver::Settings() {
    Json values = Json::object();
    for (const auto& entry : settings_->Entries()) {
        if (entry.kind == engine::SettingKind::Int) {
            values[entry.key] = entry.intValue;
        } else {
            values[entry.key] = entry.stringValue;
        }
    }
    return Json{{"ok", true}, {"settings", std::move(values)}};
}

Driver::Json Driver::Screenshot(const Json& cmd) {
    const std::string path = cmd.at("path").get<std::string>();
    if (path.empty()) throw CommandError("path is empty");
    engine_->Render(*renderer_);
    if (!renderer_->SavePng(path)) throw CommandError("could not write '" + path + "'");
    return Json{{"ok", true}, {"path", path}};
}

Driver::Json Driver::Seed(const Json& cmd) {
    const auto value = cmd.at("value").get<uint64_t>();
    engine::Random::Global().Seed(value);
    return Json{{"ok", true}};
}

}  // namespace app
