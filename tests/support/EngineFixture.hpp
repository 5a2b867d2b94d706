#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "support/TempDir.hpp"

namespace lf::test {

// A headless engine on a fresh data folder.
class EngineFixture : public testing::Test {
protected:
    EngineFixture()
        : dataDir(freshTempDir()), engine(std::make_unique<Engine>(EngineOptions{dataDir, 7, true})) {}

    // Rebuilds the engine on the same data folder, as a second launch would.
    void relaunch() {
        engine->quit();
        engine.reset();
        engine = std::make_unique<Engine>(EngineOptions{dataDir, 7, true});
    }

    std::filesystem::path dataDir;
    // For tests that record hooks: declared before the engine, so it outlives the engine's teardown.
    std::vector<std::string> journal;
    std::unique_ptr<Engine> engine;
};

} // namespace lf::test
