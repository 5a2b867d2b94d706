#pragma once

#include "engine/core/Component.hpp"

namespace lf {

// The boot scene's only behaviour: at creation it picks the stored stage scene (repairing a number
// past the last scene) and loads it.
class LevelLoader : public Component {
protected:
    void onCreate() override;
};

} // namespace lf
