#pragma once

#include <string>

#include "engine/input/Clipboard.h"

namespace backends {

/// The system clipboard through SDL (its video subsystem must be running: open the window first).
class SdlClipboard final : public engine::Clipboard {
public:
    /// Puts the text on the system clipboard; false when SDL refuses.
    bool SetText(const std::string& utf8) override;
    /// The system clipboard's text, empty when it holds none.
    [[nodiscard]] std::string GetText() const override;
};

}  // namespace backends
