#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace game {

/// Shows the player's display name, kept current through the store's name listeners, and opens
/// the rename dialog (confirmed by watching a rewarded advertisement).
class ObjUserName : public engine::Component {
public:
    engine::Ref<engine::Text> txtUserName;  ///< the name, plain text

    /// Shows a new display name.
    void OnChangeUserName(const std::string& newUserName);
    /// The widget's button: the rename dialog for the display name.
    void OnClicked_changeName();

protected:
    void Start() override;
    void OnDestroy() override;
};

}  // namespace game
