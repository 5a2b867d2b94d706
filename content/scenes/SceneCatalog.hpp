#pragma once

#include <memory>

namespace lf {

class Engine;
class ContentData;
struct SoundBank;

// Registers the build's scenes with the engine: the boot scene at index 0, then the stage scenes.
class SceneCatalog {
public:
    static void registerAll(Engine& engine, const std::shared_ptr<const ContentData>& data,
                            const std::shared_ptr<const SoundBank>& sounds);
};

} // namespace lf
