/*
 * Registers a boot scene that starts the LevelLoader and one scene per stage, each built by a
 * callback.
 */
#include "content/scenes/SceneCatalog.hpp"

#include <string>

#include "content/ContentData.hpp"
#include "content/audio/SoundBank.hpp"
#include "content/scenes/StageScene.hpp"
#include "engine/core/Engine.hpp"
#include "game/flow/LevelLoader.hpp"

namespace lf {

void SceneCatalog::registerAll(Engine& engine, const std::shared_ptr<const ContentData>& data,
                               const std::shared_ptr<const SoundBank>& sounds) {
    engine.addScene("Boot", [](Engine& e) { e.createObject("LevelLoader").addComponent<LevelLoader>(); });
    for (int i = 0; i < data->stageCount(); ++i) {
        // Index 0 becomes "Stage 1". The shared pointers are captured by value, so the content
        // stays alive for as long as the engine keeps the callback.
        engine.addScene("Stage " + std::to_string(i + 1),
                        [data, sounds, i](Engine& e) { StageScene(e, *data, *sounds, i).build(); });
    }
}

} // namespace lf
