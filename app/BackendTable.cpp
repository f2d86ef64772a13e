#include "app/Backend.h"
#include "app/Runners.h"

namespace app {

const Backend& LinkedBackend() {
    static const Backend table{&RunWindow, &RunDriver, &SaveScreenshot};
    return table;
}

}  // namespace app

/// The module's entry point: the program looks it up by this name after loading the module.
extern "C" __attribute__((visibility("default"))) const app::Backend* UpbounceBackend() {
    return &app::LinkedBackend();
}
