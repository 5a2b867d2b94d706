#pragma once

#include "engine/core/Math.hpp"
#include "engine/core/Template.hpp"

namespace lf {

struct EnemyKind;
struct SoundBank;

// Builders of the objects the game copies at run time: enemies, their kill popup, the touch image.
class GameTemplates {
public:
    static Template killPopup();
    static Template enemy(const EnemyKind& kind, const SoundBank& sounds, const Template& popup);
    static Template touchImage(Color color);
};

} // namespace lf
