#include "app/Driver.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/data/Random.h"
#include "engine/data/SettingsStore.h"
#include "engine/render/IRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace app {

namespace {

/// A command the driver cannot carry out; its message goes back to the caller.
struct CommandError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

constexpr int64_t kMaxStepFrames = 1000000;
constexpr int kMaxPace = 64;        // ticks one stepped frame may run
constexpr int64_t kMaxFinger = 15;  // more fingers than a hand has
constexpr int64_t kMaxTreeDepth = 1000;
constexpr double kMaxPixel = 1.0e6;  // far off any screen, yet well inside a float

/// The integer argument `name`, or `fallback` when it is absent. Only a JSON integer from min to max is taken:
/// a fraction, a boolean, a string or a number out of range is refused rather than converted.
int64_t IntegerArgument(const Driver::Json& cmd, const char* name, int64_t min, int64_t max,
                        std::optional<int64_t> fallback = std::nullopt) {
    const auto it = cmd.find(name);
    if (it == cmd.end() && fallback) return *fallback;
    const std::string range =
        std::string(name) + " must be an integer from " + std::to_string(min) + " to " + std::to_string(max);
    if (it == cmd.end() || !it->is_number_integer()) throw CommandError(range);
    if (it->is_number_unsigned()) {
        const auto value = it->get<uint64_t>();
        if (max < 0 || value > static_cast<uint64_t>(max)) throw CommandError(range);
        const auto signedValue = static_cast<int64_t>(value);
        if (signedValue < min) throw CommandError(range);
        return signedValue;
    }
    const auto value = it->get<int64_t>();
    if (value < min || value > max) throw CommandError(range);
    return value;
}

/// A required pixel coordinate: any JSON number within kMaxPixel.
float PixelArgument(const Driver::Json& cmd, const char* name) {
    const auto it = cmd.find(name);
    if (it == cmd.end() || !it->is_number() || !(std::abs(it->get<double>()) <= kMaxPixel)) {
        throw CommandError(std::string(name) + " must be a number from -1000000 to 1000000");
    }
    return static_cast<float>(it->get<double>());
}

/// "Root/Child/Leaf": an object's path of names from its root.
std::string PathOf(const engine::GameObject& obj) {
    std::string path = obj.name;
    for (const engine::GameObject* p = obj.ParentObject(); p != nullptr; p = p->ParentObject()) {
        path = p->name + "/" + path;
    }
    return path;
}

}  // namespace

Driver::Driver(engine::Engine& engine, engine::IRenderer& renderer, engine::SettingsStore& settings,
               std::function<Json()> describeGameState)
    : engine_(&engine), renderer_(&renderer), settings_(&settings), describeGameState_(std::move(describeGameState)) {}

std::string Driver::HandleLine(std::string_view line) {
    Json reply;
    try {
        const Json cmd = Json::parse(line);
        if (!cmd.is_object()) throw CommandError("a command is a JSON object, e.g. {\"cmd\":\"state\"}");
        // An answer describes the device: what the game saved before the command (while starting, say) and what
        // the command saved are on it, or known to have failed, by then.
        settings_->WaitForWrites();
        reply = Dispatch(cmd);
        settings_->WaitForWrites();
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
    if (name == "type") return Type(cmd);
    if (name == "key") return Key(cmd);
    if (name == "wheel") return Wheel(cmd);
    if (name == "press") return Pointer(cmd, true, false);
    if (name == "release") return Pointer(cmd, false, true);
    if (name == "click") return Pointer(cmd, true, true);
    if (name == "find") return Find(cmd);
    if (name == "tree") return Tree(cmd);
    if (name == "state") return State();
    if (name == "settings") return Settings();
    if (name == "screenshot") return Screenshot(cmd);
    if (name == "seed") return Seed(cmd);
    if (name == "clipboard") return Clipboard(cmd);
    if (name == "quit") {
        quit_ = true;
        return Json{{"ok", true}};
    }
    throw CommandError("unknown command '" + name + "'");
}

Driver::Json Driver::Step(const Json& cmd) {
    const int64_t frames = IntegerArgument(cmd, "frames", 0, kMaxStepFrames, 1);
    int64_t ticks = 0;
    for (int64_t i = 0; i < frames && !engine_->QuitRequested(); ++i) {
        // A frame shown runs the ticks the game asks for: more than one while a replay plays fast.
        const int pace = pace_ ? std::clamp(pace_(), 1, kMaxPace) : 1;
        for (int k = 0; k < pace && !engine_->QuitRequested(); ++k) engine_->Tick();
        ticks += pace;
    }
    return Json{{"ok", true}, {"frame", engine_->FrameCount()}, {"ticks", ticks}};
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
    e.position = {PixelArgument(cmd, "x"), PixelArgument(cmd, "y")};
    e.fingerId = static_cast<int>(IntegerArgument(cmd, "finger", 0, kMaxFinger, 0));
    engine_->input().Push(e);
    return Json{{"ok", true}};
}

Driver::Json Driver::Type(const Json& cmd) {
    const std::string text = cmd.at("text").get<std::string>();
    // As a keyboard delivers it: in pieces that fit one text event, never splitting a character.
    engine::InputEvent e;
    e.type = engine::InputEvent::Type::TextInput;
    const size_t room = e.text.size() - 1;
    for (size_t at = 0; at < text.size();) {
        size_t end = std::min(text.size(), at + room);
        while (end < text.size() && end > at && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        e.text.fill('\0');
        std::copy(text.begin() + static_cast<std::ptrdiff_t>(at), text.begin() + static_cast<std::ptrdiff_t>(end),
                  e.text.begin());
        engine_->input().Push(e);
        at = end;
    }
    return Json{{"ok", true}};
}

Driver::Json Driver::Key(const Json& cmd) {
    static constexpr struct {
        const char* name;
        engine::KeyCode key;
    } kKeys[] = {{"backspace", engine::KeyCode::Backspace},
                 {"return", engine::KeyCode::Return},
                 {"enter", engine::KeyCode::Return},
                 {"escape", engine::KeyCode::Escape},
                 {"back", engine::KeyCode::Escape},  // the device's back key sends the escape code
                 {"paste", engine::KeyCode::Paste},  // the keyboard's Ctrl+V
                 {"left", engine::KeyCode::LeftArrow},
                 {"right", engine::KeyCode::RightArrow},
                 {"a", engine::KeyCode::A},
                 {"d", engine::KeyCode::D},
                 {"space", engine::KeyCode::Space},
                 {"pad-a", engine::KeyCode::GamepadA},
                 {"pad-b", engine::KeyCode::GamepadB},
                 {"pad-start", engine::KeyCode::GamepadStart},
                 {"pad-left", engine::KeyCode::GamepadLeft},
                 {"pad-right", engine::KeyCode::GamepadRight},
                 {"stick-left", engine::KeyCode::GamepadStickLeft},
                 {"stick-right", engine::KeyCode::GamepadStickRight}};
    const std::string name = cmd.at("key").get<std::string>();
    const auto* known = std::find_if(std::begin(kKeys), std::end(kKeys), [&](const auto& k) { return name == k.name; });
    if (known == std::end(kKeys)) {
        std::string names;
        for (const auto& k : kKeys) names += std::string(names.empty() ? "" : ", ") + k.name;
        throw CommandError("key must be one of " + names);
    }
    const std::string phase = cmd.contains("phase") ? cmd.at("phase").get<std::string>() : "";
    if (!phase.empty() && phase != "down" && phase != "up") throw CommandError("phase must be down or up");
    engine::InputEvent e;
    e.key = known->key;
    // Without a phase the key is pressed and released; both are queued for the next step.
    if (phase != "up") {
        e.type = engine::InputEvent::Type::KeyDown;
        engine_->input().Push(e);
    }
    if (phase != "down") {
        e.type = engine::InputEvent::Type::KeyUp;
        engine_->input().Push(e);
    }
    return Json{{"ok", true}};
}

Driver::Json Driver::Wheel(const Json& cmd) {
    engine::InputEvent e;
    e.type = engine::InputEvent::Type::Scroll;
    e.position = {PixelArgument(cmd, "x"), PixelArgument(cmd, "y")};
    const auto notches = cmd.find("notches");
    if (notches == cmd.end() || !notches->is_number() || !(std::abs(notches->get<double>()) <= 100.0)) {
        throw CommandError("notches must be a number from -100 to 100");
    }
    e.scroll = {0.0f, static_cast<float>(notches->get<double>())};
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
    // A finger can always be lifted, also off a button that was hidden while it held it.
    if (down && !obj.ActiveInHierarchy()) throw CommandError("'" + obj.name + "' is not active");
    const auto center = engine_->ui().ScreenCenterOf(obj);
    if (!center) throw CommandError("'" + obj.name + "' is not on a canvas");
    // One finger per thumb: a lift and a new press of different fingers land in the same frame,
    // while one finger's lift and press are split over two (as the input queue does for a finger).
    const int finger = static_cast<int>(IntegerArgument(cmd, "finger", 0, kMaxFinger, 0));
    if (down && up) {
        // A click is a finger's tap at that point: refuse one that could not land on the target.
        const bool onScreen = center->x >= 0.0f && center->y >= 0.0f &&
                              center->x < static_cast<float>(engine_->ScreenWidth()) &&
                              center->y < static_cast<float>(engine_->ScreenHeight());
        if (!onScreen) throw CommandError("'" + obj.name + "' is off the screen");
        engine::GameObject* hit = engine_->ui().RaycastTopmost(*center);
        const engine::GameObject* o = hit;
        while (o != nullptr && o != &obj) o = o->ParentObject();
        if (o == nullptr) {
            throw CommandError("a tap on '" + obj.name + "' would land on " +
                               (hit ? "'" + PathOf(*hit) + "'" : std::string("nothing that takes a tap")));
        }
    }
    engine::InputEvent e;
    e.position = *center;
    e.fingerId = finger;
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
    if (const auto* field = obj.GetComponent<engine::InputField>()) {
        j["text"] = field->text;
        j["focused"] = field->IsFocused();
        if (const auto rect = engine_->ui().ScreenRectOf(obj)) {
            j["rect"] = {{"x", rect->x}, {"y", rect->y}, {"width", rect->width}, {"height", rect->height}};
        }
    }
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
    const auto depth = static_cast<int>(IntegerArgument(cmd, "depth", 0, kMaxTreeDepth, 64));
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
    // Keys come unique and sorted, so each is appended as it is: an ordered object's own insert looks every
    // earlier key up, which made a store of many keys take seconds.
    auto& members = values.get_ref<Json::object_t&>();
    const std::vector<engine::SettingEntry> entries = settings_->Entries();
    members.reserve(entries.size());
    for (const auto& entry : entries) {
        if (entry.kind == engine::SettingKind::Int) {
            members.emplace_back(entry.key, entry.intValue);
        } else {
            members.emplace_back(entry.key, entry.stringValue);
        }
    }
    Json reply{{"ok", true}, {"settings", std::move(values)}, {"unsaved", settings_->UnsavedKeys()}};
    if (settings_->HasUnsaved()) reply["saveError"] = settings_->SaveError();
    return reply;
}

Driver::Json Driver::Screenshot(const Json& cmd) {
    const std::string path = cmd.at("path").get<std::string>();
    if (path.empty()) throw CommandError("path is empty");
    // A JSON string may hold \u0000, which would cut the path short where the file system reads it.
    if (path.find('\0') != std::string::npos) throw CommandError("path holds a NUL byte");
    engine_->Render(*renderer_);
    if (!renderer_->SavePng(path)) {
        throw CommandError("could not write the screenshot: " + renderer_->LastSaveError());
    }
    return Json{{"ok", true}, {"path", path}};
}

Driver::Json Driver::Seed(const Json& cmd) {
    const auto it = cmd.find("value");
    // Any seed a 64-bit generator takes, and nothing a conversion would have to bend into one.
    if (it == cmd.end() || !it->is_number_unsigned()) {
        throw CommandError("value must be an integer from 0 to 18446744073709551615");
    }
    engine::Random::Global().Seed(it->get<uint64_t>());
    return Json{{"ok", true}};
}

Driver::Json Driver::Clipboard(const Json& cmd) {
    // With "text", as if another program had copied it; without, what the game copied.
    if (const auto it = cmd.find("text"); it != cmd.end()) {
        if (!it->is_string()) throw CommandError("text must be a string");
        if (!engine_->clipboard().SetText(it->get<std::string>())) throw CommandError("the clipboard refused the text");
        return Json{{"ok", true}};
    }
    return Json{{"ok", true}, {"text", engine_->clipboard().GetText()}};
}

}  // namespace app
