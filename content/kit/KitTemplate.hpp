#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace lf {

class Engine;
class BKConfig;
class Log;

// The kit's template "BKManager" among the app's resources: the root first, then the data store,
// the resources and localisation, the A/B samples, then the other managers, so that each finds
// what it reads when it is created.
class KitTemplate {
public:
    // The kit's configuration file in the data folder.
    static std::filesystem::path configFile(const std::filesystem::path& dataDir);
    // The kit's resource folder of the source tree this build came from.
    static std::filesystem::path defaultResourceDir();

    // Points the engine's resources at the folder and registers the template with this configuration.
    // With a sample seed, the A/B draw repeats for that seed instead of differing per install.
    static void registerAll(Engine& engine, const std::shared_ptr<BKConfig>& config,
                            std::optional<uint64_t> sampleSeed = std::nullopt,
                            const std::filesystem::path& resourceDir = defaultResourceDir());
};

} // namespace lf
