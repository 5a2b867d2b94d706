#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/PoseClock.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Template.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/CalendarClock.hpp"
#include "engine/sequence/InvokeScheduler.hpp"
#include "engine/sequence/SequenceScheduler.hpp"

namespace lf {

class Log;
class Random;
class Haptics;
class Device;
class DataFolder;
class PrefsStore;
class Tweener;
class AudioBackend;
class PhysicsWorld;
class FrameRenderer;
class PointerRouter;
class AdMediation;
class WebClient;

struct EngineOptions {
    std::filesystem::path dataDir;
    uint64_t seed = 1;
    bool headless = true;
    // Wall seconds for batching the data folder's syncs; empty: the steady clock. Tests inject one.
    std::function<double()> wallClock = {};
    // Holds the data folder for this engine alone (the program does; tests share folders freely).
    bool lockDataFolder = false;
};

using SceneBuilder = std::function<void(Engine&)>;

// The runtime: owns the scene objects, the clock, the schedulers and the platform services, and
// runs one frame at a time in a fixed order. One engine per program (or per test).
class Engine {
public:
    explicit Engine(EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Scenes: index 0 is the boot scene. A load takes effect at the start of the next frame.
    void addScene(std::string name, SceneBuilder builder);
    // Forgets every builder, so the scenes can be registered again (new data); the scene playing
    // now runs on until the next load.
    void clearScenes() { scenes_.clear(); }
    int sceneCount() const { return static_cast<int>(scenes_.size()); }
    void loadScene(int index);
    int activeSceneIndex() const { return activeScene_; }
    const std::string& activeSceneName() const;
    bool sceneLoadPending() const { return pendingScene_ >= 0; }

    GameObject& createObject(std::string name, Transform* parent = nullptr);
    GameObject& instantiate(const Template& tmpl, Vec3 position, Quat rotation, Transform* parent = nullptr);
    GameObject& instantiate(const Template& tmpl, Transform* parent);
    // Switches the object off now and releases it (and its children) at the end of the frame.
    void destroy(GameObject& object);
    // A pooled copy's retirement: switched off (its sequences and pending calls end), kept.
    void retire(GameObject& object);
    // A retired copy brought back as a fresh one comes: switched on, with its components started
    // again at the next frame and ticking from then on after everything already running.
    void revive(GameObject& object);
    // For the rare case that cannot wait for the end of the frame.
    void destroyImmediate(GameObject& object);
    void dontDestroyOnLoad(GameObject& object);
    // First object with this name that is active in the hierarchy.
    GameObject* findObject(std::string_view name) const;
    // Every object with this name, switched on or not (for scene builders wiring their content).
    std::vector<GameObject*> findObjectsNamed(std::string_view name) const;
    template <class T> std::vector<T*> findComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        findComponents(out, includeInactive);
        return out;
    }
    // The same into the caller's buffer, which keeps its room from call to call.
    template <class T> void findComponents(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        for (const TypedComponent& t : componentsOfType(&kComponentTypeKey<T>, &castTo<T>)) {
            if (includeInactive || t.component->gameObject().activeInHierarchy()) {
                out.push_back(static_cast<T*>(t.typed));
            }
        }
    }
    size_t objectCount() const { return objects_.size(); }

    // Creations made between begin and end (a scene build, a copy) defer their hooks: all
    // creations run, then all switch-ons, once the whole content exists and is wired.
    void beginBatch();
    void endBatch();

    // One frame of the given real duration (headless: see frameHeadless).
    void frame(double realSeconds);
    // One frame of exactly 1 / target frame rate.
    void frameHeadless();
    // Headless frames until the given game seconds have passed (or the frame limit is hit).
    void runGameSeconds(double seconds, int64_t maxFrames = 100'000'000);
    // Pausing runs the pause hooks and saves with saveNow().
    void setPaused(bool paused);
    // While paused, now and then (the browser page while it is hidden): runs the paused-tick hooks,
    // then saves what they changed with saveNow(). Game time stands still.
    void tickPaused();
    // Runs the app-quit hooks and saves with saveNow(); the program ends after this.
    void quit();
    // Writes the preference store and syncs every file written so far, at once: for the moments
    // after which nothing may be lost (a stage change, pause, quit, a scene load).
    void saveNow();
    // The last save of every file reached the disk.
    bool savesReachedDisk() const;
    // Called by whatever draws, before it reads the scene: the posing components set what only a
    // drawn frame shows (see Component::onPose). Headless runs that draw nothing never pay for it.
    void poseForDrawing();
    // A component joins while it is switched on (from onEnable and onDisable).
    void joinPosing(Component& component);
    void leavePosing(Component& component);

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    Log& log() { return *log_; }
    Random& random() { return *random_; }
    Haptics& haptics() { return *haptics_; }
    Device& device() { return *device_; }
    CalendarClock& calendar() { return calendar_; }
    DataFolder& dataFolder() { return *dataFolder_; }
    PrefsStore& prefs() { return *prefs_; }
    Resources& resources() { return resources_; }
    Tweener& tweener() { return *tweener_; }
    AudioBackend& audio() { return *audio_; }
    void setAudioBackend(std::unique_ptr<AudioBackend> backend);
    // The ad-mediation SDK; none by default (it never starts).
    AdMediation& adMediation() { return *adMediation_; }
    void setAdMediation(std::unique_ptr<AdMediation> mediation);
    PhysicsWorld& physics() { return *physics_; }
    PoseClock& poseClock() { return poseClock_; }
    // Web requests; the real client contacts nothing until asked to.
    WebClient& web() { return *web_; }
    void setWebClient(std::unique_ptr<WebClient> client);
    SequenceScheduler& sequences() { return sequences_; }
    InvokeScheduler& invokes() { return invokes_; }
    void setRenderer(FrameRenderer* renderer) { renderer_ = renderer; }
    bool headless() const { return options_.headless; }

    // Called by components and objects; not for game code.
    void renameObject(GameObject& object, std::string name);
    void registerComponent(Component& component);
    void refresh(Component& component);
    // Runs refresh on the components of root and of every switched-on object below it.
    void refreshSubtree(GameObject& root);
    void addPendingStart(Component& component);

private:
    void refreshObject(GameObject& object);
    void forEachInSubtree(GameObject& root, void (*call)(Engine&, Component&));

    struct TypedComponent {
        Component* component = nullptr;
        void* typed = nullptr; // the same component as the asked-for type
    };
    using Cast = void* (*)(Component*);
    struct TypedList {
        Cast cast = nullptr;
        std::vector<TypedComponent> entries;
    };
    template <class T> static void* castTo(Component* c) { return dynamic_cast<T*>(c); }
    // Every registered component of a type, in registration order. A type's list is made when it
    // is first asked for and kept up to date as components come and go.
    const std::vector<TypedComponent>& componentsOfType(const void* type, Cast cast) const;
    void releaseFromTypeLists(Component& component);

    void advanceClock(double realSeconds);
    void carryOutSceneLoad();
    void runSceneStarts();
    void runPhysicsSteps();
    void tickFrame();
    void destroyPending();
    void finalizeDestroy(GameObject& object);
    void markDestroyed(GameObject& object);
    // Calls the hook on every started, switched-on component that has one; those whose hook turns
    // out to be the empty base version are dropped from the list.
    void tick(std::vector<Component*>& list, bool Component::*noHook, void (*call)(Component&));
    void dropFinalized(std::vector<Component*>& list);
    void dropFinalizedObjects();
    void indexName(GameObject& object);
    void unindexName(GameObject& object);
    void compactRegistry();

    EngineOptions options_;
    PoseClock poseClock_;
    Time time_;
    Input input_;
    Resources resources_;
    std::unique_ptr<Log> log_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<Haptics> haptics_;
    std::unique_ptr<Device> device_;
    CalendarClock calendar_;
    std::unique_ptr<DataFolder> dataFolder_;
    std::unique_ptr<PrefsStore> prefs_;
    std::unique_ptr<Tweener> tweener_;
    std::unique_ptr<AudioBackend> audio_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<AdMediation> adMediation_;
    std::unique_ptr<WebClient> web_;
    SequenceScheduler sequences_;
    InvokeScheduler invokes_;
    FrameRenderer* renderer_ = nullptr;
    std::unique_ptr<PointerRouter> pointerRouter_;

    struct Scene {
        std::string name;
        SceneBuilder build;
    };
    std::vector<Scene> scenes_;
    int activeScene_ = -1;
    int pendingScene_ = -1;

    std::vector<std::shared_ptr<GameObject>> objects_;
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    // Objects by name, each list in creation order (the order of objects_).
    std::unordered_map<std::string, std::vector<GameObject*>, NameHash, std::equal_to<>> byName_;
    uint64_t nextSerial_ = 0;
    std::vector<Component*> registry_;
    mutable std::unordered_map<const void*, TypedList> byType_;
    size_t registryHoles_ = 0;
    std::vector<Component*> pendingStarts_;
    std::vector<Component*> frameTickers_;
    std::vector<Component*> physicsTickers_;
    std::vector<Component*> posing_;
    std::vector<Component*> batch_;
    std::vector<std::vector<Component*>*> runningBatches_;
    // Storage kept between frames, so that steady frames allocate nothing.
    std::vector<std::vector<Component*>> spareBatches_;
    std::vector<Component*> startsRunning_;
    std::vector<GameObject*> destroying_;
    std::vector<GameObject*> walk_;
    int batchDepth_ = 0;
    std::vector<GameObject*> toDestroy_;
    double physicsAccumulator_ = 0;
    bool quitting_ = false;
};

} // namespace lf
