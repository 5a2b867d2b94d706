#include "engine/platform/Haptics.hpp"

namespace lf {

void Haptics::lightTap() {
    if (!enabled_) {
        return;
    }
    ++tapCount_;
}

} // namespace lf
