#pragma once

namespace lf {

class Engine;
class BKManager;

// The kit's start-up hook, run once before the first scene loads.
class BKBootstrapper {
public:
    // Copies the resource template "BKManager" and keeps the copy across scene loads. Returns the
    // root, or null when the template is missing (logged) or the copy gave way to an older root.
    static BKManager* ExecuteBKManager(Engine& engine);
};

} // namespace lf
