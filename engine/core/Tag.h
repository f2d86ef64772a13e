#pragma once

#include "engine/core/Name.h"

namespace engine {

/// What an object is, for contact rules ("bounce", "wall", ...): an interned name, so tags
/// compare as integers.
using Tag = Name;

}  // namespace engine
