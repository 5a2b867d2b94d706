#pragma once

namespace lf {

class Engine;
class ContentData;
struct SoundBank;
struct StageLook;
struct StageWaves;
class EnemySpawner;
class SpeedController;
class TutorialManager;
class AllHeroManager;
class InGameUIManager;

// The 3-D side of a stage: the camera, the ground and lane, the finish collider, the spawner with
// its enemy templates and the managers that run the waves.
class Battlefield {
public:
    static constexpr float kSpawnZ = 32;
    static constexpr float kFinishZ = 0;

    Battlefield(Engine& engine, const ContentData& data, const SoundBank& sounds, int stageIndex);
    void build();

    EnemySpawner* spawner = nullptr;
    SpeedController* speed = nullptr;
    TutorialManager* tutorial = nullptr;
    AllHeroManager* roster = nullptr;
    InGameUIManager* runUi = nullptr;

private:
    void buildScenery();
    void buildManagers();

    Engine& engine_;
    const ContentData& data_;
    const SoundBank& sounds_;
    int stage_;
    const StageLook& look_;
    const StageWaves& waves_;
};

} // namespace lf
