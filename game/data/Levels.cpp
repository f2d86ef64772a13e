#include "game/data/Levels.h"

#include <map>
#include <mutex>

#include "engine/log/Log.h"
#include "game/data/EmbeddedLevels.h"

namespace game {

namespace {

// Only the names of the compiled-in files are looked at up front: a level is parsed the first
// time it is built (or its file is asked for), a trace the first time it is asked for. The build
// has already read every one of them with the same reader (tools/levelcheck). The store is shared
// by every thread's game (a solver's, a server's), so reading one in takes the lock.
struct LevelStore {
    std::vector<const EmbeddedFile*> levelTexts;  // level 1, 2, ... without gaps
    std::vector<LevelFile> files;                 // files[i] is parsed once parsed[i] is set
    std::vector<bool> parsed;
    std::map<int, const EmbeddedFile*> traceTexts;
    std::map<int, LevelTrace> traces;  // the ones asked for and readable
};

LevelStore& Store();

std::mutex& StoreMutex() {
    static std::mutex mutex;
    return mutex;
}

const LevelFile& FileOf(size_t index) {
    LevelStore& s = Store();
    const std::lock_guard lock(StoreMutex());
    if (!s.parsed[index]) {
        s.parsed[index] = true;
        std::string error;
        const EmbeddedFile& f = *s.levelTexts[index];
        if (!ParseLevelFile(f.text, s.files[index], &error)) {
            engine::log::Error("levels", "level ", f.name, " cannot be read: ", error);
        }
    }
    return s.files[index];
}

LevelStore& Store() {
    static LevelStore store = [] {
        LevelStore s;
        std::map<int, const EmbeddedFile*> byNumber;
        for (const EmbeddedFile& f : EmbeddedLevelFiles()) {
            if (const int n = LevelFileNumber(f.name, true); n > 0) {
                s.traceTexts[n] = &f;
            } else if (const int m = LevelFileNumber(f.name, false); m > 0) {
                byNumber[m] = &f;
            }
        }
        // Levels are numbered without gaps: the catalogue stops at the first missing number.
        for (int n = 1; byNumber.count(n) > 0; ++n) s.levelTexts.push_back(byNumber[n]);
        s.files.resize(s.levelTexts.size());
        s.parsed.assign(s.levelTexts.size(), false);
        return s;
    }();
    return store;
}

}  // namespace

size_t NumberedLevelCount() {
    return Store().levelTexts.size();
}

const LevelFile& NumberedLevelFile(size_t index) {
    return FileOf(index);
}

const std::vector<LevelFile>& NumberedLevelFiles() {
    LevelStore& s = Store();
    for (size_t i = 0; i < s.files.size(); ++i) (void)FileOf(i);
    return s.files;
}

const LevelTrace* TraceOfLevel(int lvlId) {
    LevelStore& s = Store();
    const std::lock_guard lock(StoreMutex());
    if (auto it = s.traces.find(lvlId); it != s.traces.end()) return &it->second;
    const auto text = s.traceTexts.find(lvlId);
    if (text == s.traceTexts.end()) return nullptr;
    const EmbeddedFile& f = *text->second;
    s.traceTexts.erase(text);  // read once, whatever the outcome
    LevelTrace trace;
    std::string error;
    if (!ParseLevelTrace(f.text, trace, &error)) {
        engine::log::Error("levels", "trace ", f.name, " cannot be read: ", error);
        return nullptr;
    }
    return &(s.traces[lvlId] = std::move(trace));
}

}  // namespace game
