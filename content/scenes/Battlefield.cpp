/*
 * Builds one stage as engine objects from the look and wave data found under its index. build()
 * makes the scenery first: camera, ground, lane, trees and the finish trigger. It then makes the
 * spawner, the managers, the hero line and finally the run with its UI manager. The public
 * pointers stay null until build() has run, and they do not own what they point to. The engine,
 * the content data and the sound bank are held by reference, so they must outlive this object.
 */
#include "content/scenes/Battlefield.hpp"

#include "content/ContentData.hpp"
#include "content/audio/SoundBank.hpp"
#include "content/scenes/HeroRoster.hpp"
#include "content/templates/GameTemplates.hpp"
#include "engine/core/Engine.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Renderable.hpp"
#include "game/enemy/AllEnemyMovementManager.hpp"
#include "game/enemy/EnemySpawner.hpp"
#include "game/enemy/SpeedController.hpp"
#include "game/flow/KitRunHooks.hpp"
#include "game/flow/StageRun.hpp"
#include "game/flow/TutorialManager.hpp"
#include "game/hero/AllHeroManager.hpp"
#include "game/presentation/PopupSpacing.hpp"
#include "game/ui/InGameUIManager.hpp"

namespace lf {

namespace {

// The object gets no parent, so the local position given here is also its place in the world.
Renderable& shape(Engine& e, const char* name, RenderShape kind, Vec3 at, Vec3 size, Color color) {
    GameObject& o = e.createObject(name);
    o.transform().setLocalPosition(at);
    auto& r = o.addComponent<Renderable>();
    r.shape = kind;
    r.size = size;
    r.color = color;
    return r;
}

// Alpha is kept, so a darker tint stays as opaque as its source. Nothing is clamped: a k above 1
// can push a channel past 1.
Color shade(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

} // namespace

// The same index picks the look and the waves, so both lists need an entry for the stage. Both
// members refer into data, whose lists must not be rebuilt while this object is in use.
Battlefield::Battlefield(Engine& engine, const ContentData& data, const SoundBank& sounds, int stageIndex)
    : engine_(engine), data_(data), sounds_(sounds), stage_(stageIndex), look_(data.stages.at(stageIndex)),
      waves_(data.waves.at(stageIndex)) {}

// Call this once: a second call would create every object again and point the public members at
// the new set.
void Battlefield::build() {
    buildScenery();
    buildManagers();
}

void Battlefield::buildScenery() {
    GameObject& camera = engine_.createObject("Main Camera");
    // From 10.5 units up, a view tilted down 28 degrees meets the ground about 19.7 units ahead,
    // near z = 2.7, so the finish at z = 0 lies close to the middle of the picture.
    camera.transform().setLocalPosition({0, 10.5f, -17.0f});
    camera.transform().setLocalRotation(Quat::fromEuler({28, 0, 0}));
    camera.addComponent<Camera>().background = look_.sky;

    // The ground in tiles, so that no single shape reaches behind the camera.
    for (int row = 0; row < 8; ++row) {
        for (int column = -2; column <= 2; ++column) {
            // Tiles touch without gaps: centres 16 apart cover x from -40 to 40, and rows 10 apart
            // cover z from -17, level with the camera, to 63. The slight drop in y keeps the
            // ground from coinciding with the lane at y = 0.
            shape(engine_, "Ground", RenderShape::Sprite,
                  {16.0f * static_cast<float>(column), -0.02f, -12 + 10.0f * static_cast<float>(row)},
                  {16, 1, 10}, look_.ground);
        }
    }
    // Centred at z = 16 and 36 long, the lane runs from -2 to 34, two units past both the finish
    // and the spawn point. Its half width of 2.2 is where the edge boxes begin.
    shape(engine_, "Lane", RenderShape::Sprite, {0, 0, kSpawnZ / 2}, {4.4f, 1, kSpawnZ + 4}, look_.lane);
    shape(engine_, "LaneEdgeLeft", RenderShape::Box, {-2.3f, 0.08f, kSpawnZ / 2}, {0.2f, 0.16f, kSpawnZ + 4},
          shade(look_.lane, 0.75f));
    shape(engine_, "LaneEdgeRight", RenderShape::Box, {2.3f, 0.08f, kSpawnZ / 2}, {0.2f, 0.16f, kSpawnZ + 4},
          shade(look_.lane, 0.75f));
    shape(engine_, "FinishLine", RenderShape::Sprite, {0, 0.01f, kFinishZ}, {4.4f, 1, 0.35f}, Color::white());
    for (int i = 0; i < 6; ++i) {
        float z = 6.0f + 6.0f * static_cast<float>(i);
        for (float side : {-1.0f, 1.0f}) {
            // The remainder runs 0, 1, 2, 0, 1, 2, so the trees stand 4, 5 or 6 units out, the
            // same on both sides, without using random numbers.
            float x = side * (4.0f + static_cast<float>((i * 7) % 3));
            shape(engine_, "TreeTrunk", RenderShape::Box, {x, 0.4f, z}, {0.3f, 0.8f, 0.3f},
                  Color{0.45f, 0.3f, 0.18f});
            shape(engine_, "TreeTop", RenderShape::Sphere, {x, 1.3f, z}, {1.4f, 1.4f, 1.4f},
                  shade(look_.ground, 0.7f));
        }
    }

    // Enemies that reach this line leave the run without paying anything.
    GameObject& finish = engine_.createObject("Finish");
    finish.setTag("Finish");
    finish.transform().setLocalPosition({0, 0.5f, kFinishZ - 0.4f});
    // The trigger spans z from -0.65 to -0.15, between the painted line and the heroes at z = -1.
    // At 12 wide it reaches well past the lane on both sides.
    finish.addComponent<BoxCollider>(Vec3{}, Vec3{12, 2, 0.5f}).isTrigger = true;
}

void Battlefield::buildManagers() {
    GameObject& waves = engine_.createObject("EnemySpawner");
    waves.transform().setLocalPosition({0, 0, kSpawnZ});
    spawner = &waves.addComponent<EnemySpawner>();
    Template popup = GameTemplates::killPopup();
    waves.addComponent<PopupSpacing>();
    for (const EnemyKind& kind : data_.enemyKinds) {
        // Templates keep the order of data_.enemyKinds, and all of them share the one popup
        // template.
        spawner->enemyPrefabs.push_back(GameTemplates::enemy(kind, sounds_, popup));
    }
    spawner->levelEnemyDataList = waves_.enemyLevels;

    engine_.createObject("AllEnemyMovementManager").addComponent<AllEnemyMovementManager>();
    speed = &engine_.createObject("SpeedController").addComponent<SpeedController>();
    tutorial = &engine_.createObject("TutorialManager").addComponent<TutorialManager>();
    roster = &engine_.createObject("AllHeroManager").addComponent<AllHeroManager>();
    roster->upgradeAttackSound = sounds_.upgrade;
    HeroRoster::build(engine_, *roster, sounds_, data_.heroes, stage_);
    // The run comes right before its face, so it has begun when the face starts.
    StageRun& run = engine_.createObject("StageRun").addComponent<StageRun>();
    // The hooks go on before the UI manager is created with this run.
    KitRunHooks::attach(run);
    runUi = &engine_.createObject("InGameUIManager").addComponent<InGameUIManager>(run);
    // The constructor receives only the run; the target and the price lists arrive after it, so it
    // cannot use them.
    runUi->int_pointsToClearTheStage = waves_.target;
    runUi->list_IncreaseEnemyLevelCosts = waves_.enemyLevelPrices;
    runUi->list_UpgradeAllAttacksLevelCosts = waves_.attackSpeedPrices;
    runUi->list_AddHeroesLevelCosts = waves_.newHeroPrices;
}

} // namespace lf
