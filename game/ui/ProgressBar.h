#pragma once

#include "engine/core/Engine.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace game {

/// A bar that shows a count out of a maximum (stars of a level), with an icon that reward
/// particles fly into. The player cannot drag it. A bar that MyTween::FlyToProgressBar shakes
/// should sit on an object without a RectTransform: the canvas layout pins a rect's local position.
class ProgressBar : public engine::Component {
public:
    engine::Ref<engine::Slider> slider;      ///< shows the fraction
    engine::Ref<engine::Text> txtValue;      ///< shows "val/max"; may be empty
    engine::Ref<engine::GameObject> objIco;  ///< the icon flying particles aim at

    /// Shows val of maxVal: the slider at val / maxVal (empty when maxVal <= 0), the text "val/maxVal".
    void SetValue(int val, int maxVal);

protected:
    /// Makes the slider non-interactive before the first frame.
    void Start() override;
};

}  // namespace game
