#pragma once

#include "engine/core/Component.hpp"

namespace lf {

// Lets scene bindings switch a pooled copy on when it is taken and off when it is done.
class PooledObj : public Component {
public:
    void Activate();
    void Deactivate();
};

} // namespace lf
