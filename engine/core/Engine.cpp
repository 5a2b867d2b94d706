/*
 * Owns the objects, services and clock, and drives the component hooks. A new component is
 * registered, then refresh compares its wanted state with its present one and calls the creation,
 * switch-on or switch-off hook. Once switched on it waits in a pending list, from which a frame
 * starts it and adds it to the tick lists. Destroying has two stages: a subtree is marked and
 * switched off at once, and later finalized and released. The lists hold raw pointers, so
 * components must be cleared from them before their object is released.
 */
#include "engine/core/Engine.hpp"

#include <algorithm>

#include "engine/audio/SilentAudioBackend.hpp"
#include "engine/core/FrameRenderer.hpp"
#ifdef __EMSCRIPTEN__
#include "engine/net/FetchWebClient.hpp"
#else
#include "engine/net/CurlWebClient.hpp"
#endif
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/platform/Device.hpp"
#include "engine/platform/Haptics.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/NullAdMediation.hpp"
#include "engine/platform/Random.hpp"
#include "engine/storage/DataFolder.hpp"
#include "engine/storage/PrefsStore.hpp"
#include "engine/tween/Tweener.hpp"
#include "engine/ui/KeyboardRouter.hpp"
#include "engine/ui/PointerRouter.hpp"

namespace lf {

namespace {
constexpr int kMaxPhysicsStepsPerFrame = 20;
constexpr size_t kTickLookahead = 4;
constexpr size_t kCacheLine = 64;

std::unique_ptr<WebClient> platformWebClient() {
#ifdef __EMSCRIPTEN__
    return std::make_unique<FetchWebClient>();
#else
    return std::make_unique<CurlWebClient>();
#endif
}
} // namespace

Engine::Engine(EngineOptions options)
    : options_(std::move(options)), log_(std::make_unique<Log>()),
      random_(std::make_unique<Random>(options_.seed)), haptics_(std::make_unique<Haptics>()),
      device_(std::make_unique<Device>("lanternfall-device")),
      dataFolder_(std::make_unique<DataFolder>(options_.dataDir, log_.get(), options_.wallClock)),
      prefs_(std::make_unique<PrefsStore>(*dataFolder_, *log_)), tweener_(std::make_unique<Tweener>()),
      audio_(std::make_unique<SilentAudioBackend>()), physics_(std::make_unique<PhysicsWorld>(poseClock_)),
      adMediation_(std::make_unique<NullAdMediation>()), web_(platformWebClient()) {
    pointerRouter_ = std::make_unique<PointerRouter>();
    resources_.setLog(log_.get());
    // Before the first read: a second game must not restore or set aside the first one's files.
    if (options_.lockDataFolder) {
        dataFolder_->lock();
    }
    prefs_->load();
}

Engine::~Engine() {
    // Every object gets its switch-off and destruction hooks, so scene singletons never dangle;
    // the services are still alive while they run.
    sequences_.stopAll();
    // Destroying a root takes its subtree along. The roots are gathered first, because the
    // switch-off hooks run by destroy may create objects and so change objects_.
    std::vector<GameObject*> roots;
    for (auto& o : objects_) {
        if (!o->transform().parent()) {
            roots.push_back(o.get());
        }
    }
    for (GameObject* root : roots) {
        destroy(*root);
    }
    destroyPending();
    byName_.clear();
    objects_.clear();
}

void Engine::addScene(std::string name, SceneBuilder builder) {
    scenes_.push_back({std::move(name), std::move(builder)});
}

// Only records the request; the next frame carries it out, so the calling hook's own scene is not
// torn down under it. A second valid request before then replaces the first.
void Engine::loadScene(int index) {
    if (index < 0 || index >= sceneCount()) {
        log().error("Scene index " + std::to_string(index) + " is not in the build");
        return;
    }
    pendingScene_ = index;
}

const std::string& Engine::activeSceneName() const {
    static const std::string none;
    return activeScene_ >= 0 && activeScene_ < sceneCount() ? scenes_[activeScene_].name : none;
}

GameObject& Engine::createObject(std::string name, Transform* parent) {
    auto object = std::make_shared<GameObject>(*this, std::move(name));
    object->serial_ = nextSerial_++;
    objects_.push_back(object);
    indexName(*object);
    if (parent) {
        object->transform().setParent(parent, false);
    }
    return *object;
}

GameObject& Engine::instantiate(const Template& tmpl, Vec3 position, Quat rotation, Transform* parent) {
    // The batch holds back the creation and switch-on hooks until the template is built and
    // placed, so that onCreate sees its sibling components and the final position.
    beginBatch();
    GameObject& object = createObject(tmpl.name, parent);
    if (tmpl.build) {
        tmpl.build(object);
    }
    object.transform().setPosition(position);
    object.transform().setRotation(rotation);
    endBatch();
    return object;
}

GameObject& Engine::instantiate(const Template& tmpl, Transform* parent) {
    beginBatch();
    GameObject& object = createObject(tmpl.name, parent);
    if (tmpl.build) {
        tmpl.build(object);
    }
    endBatch();
    return object;
}

void Engine::markDestroyed(GameObject& object) {
    object.destroyed_ = true;
    for (Transform* child : object.transform().children()) {
        markDestroyed(child->gameObject());
    }
}

void Engine::destroy(GameObject& object) {
    if (object.destroyed_) {
        return;
    }
    bool wasActive = object.activeInHierarchy();
    markDestroyed(object);
    if (wasActive) {
        object.refreshSubtree();
    }
    toDestroy_.push_back(&object);
}

void Engine::retire(GameObject& object) {
    object.setActive(false);
    // refresh ends the sequences of an inactive object but leaves its delayed calls, so those are
    // cancelled here.
    forEachInSubtree(object, [](Engine& engine, Component& c) { engine.invokes_.cancelOwner(&c); });
}

void Engine::revive(GameObject& object) {
    forEachInSubtree(object, [](Engine& /*engine*/, Component& c) {
        // With started_ cleared before the switch-on, refresh queues the component for onStart
        // again. restarted_ records that old entries may still be in the tick lists, where a
        // second entry would tick it twice a frame.
        if (c.started_) {
            c.started_ = false;
            c.restarted_ = true;
        }
    });
    object.setActive(true);
}

void Engine::forEachInSubtree(GameObject& root, void (*call)(Engine&, Component&)) {
    for (const auto& c : root.components_) {
        call(*this, *c);
    }
    for (Transform* child : root.transform().children()) {
        forEachInSubtree(child->gameObject(), call);
    }
}

void Engine::destroyImmediate(GameObject& object) {
    destroy(object);
    // Taken out of the queue again, because the object is released below and destroyPending must
    // not meet it later.
    toDestroy_.erase(std::remove(toDestroy_.begin(), toDestroy_.end(), &object), toDestroy_.end());
    finalizeDestroy(object);
    dropFinalized(frameTickers_);
    dropFinalized(physicsTickers_);
    dropFinalizedObjects();
}

void Engine::dontDestroyOnLoad(GameObject& object) {
    Transform* root = &object.transform();
    while (root->parent()) {
        root = root->parent();
    }
    // The mark goes on the topmost ancestor, because a scene load looks only at roots; the whole
    // tree survives, not just this object.
    root->gameObject().survivesLoad_ = true;
}

GameObject* Engine::findObject(std::string_view name) const {
    auto named = byName_.find(name);
    if (named == byName_.end()) {
        return nullptr;
    }
    for (GameObject* o : named->second) {
        if (o->activeInHierarchy()) {
            return o;
        }
    }
    return nullptr;
}

std::vector<GameObject*> Engine::findObjectsNamed(std::string_view name) const {
    std::vector<GameObject*> out;
    auto named = byName_.find(name);
    if (named == byName_.end()) {
        return out;
    }
    for (GameObject* o : named->second) {
        if (!o->isDestroyed()) {
            out.push_back(o);
        }
    }
    return out;
}

void Engine::renameObject(GameObject& object, std::string name) {
    // The index is keyed by the current name, so the object must leave it before the name changes,
    // or its pointer would stay under the old key.
    unindexName(object);
    object.name_ = std::move(name);
    indexName(object);
}

void Engine::indexName(GameObject& object) {
    auto& named = byName_[object.name_];
    // Keeps objects of one name in creation order: with serials 3 and 8 listed, a renamed object
    // of serial 5 goes between them. findObject thus returns the oldest active one.
    auto later = std::upper_bound(named.begin(), named.end(), object.serial_,
                                  [](uint64_t serial, const GameObject* o) { return serial < o->serial_; });
    named.insert(later, &object);
}

void Engine::unindexName(GameObject& object) {
    auto named = byName_.find(object.name_);
    if (named == byName_.end()) {
        return;
    }
    // An emptied list stays: the next object of that name reuses it.
    std::erase(named->second, &object);
}

void Engine::dropFinalizedObjects() {
    for (auto& o : objects_) {
        if (o->finalized_) {
            unindexName(*o);
        }
    }
    std::erase_if(objects_, [](const std::shared_ptr<GameObject>& o) { return o->finalized_; });
}

void Engine::beginBatch() {
    ++batchDepth_;
}

void Engine::endBatch() {
    if (--batchDepth_ > 0) {
        return;
    }
    // A creation hook may destroy its object at once (a second kit root); the list being run is
    // kept where the destruction can clear the released components from it. The lists' storage is
    // kept for the next batches.
    std::vector<Component*> batch;
    if (!spareBatches_.empty()) {
        batch = std::move(spareBatches_.back());
        spareBatches_.pop_back();
    }
    batch.swap(batch_);
    runningBatches_.push_back(&batch);
    for (Component* c : batch) {
        // refresh skips a component while this is set. It is cleared for the whole batch first, so
        // that a hook can switch its siblings on or off at once.
        c->inBatch_ = false;
    }
    // Active components get onCreate in this pass and are switched on in the next, so a switch-on
    // hook run there finds its active siblings already created.
    for (Component* c : batch) {
        if (c && !c->created_ && !c->gameObject().isDestroyed() && c->gameObject().activeInHierarchy()) {
            c->created_ = true;
            c->onCreate();
        }
    }
    for (Component* c : batch) {
        if (c && !c->gameObject().finalized_) {
            refresh(*c);
        }
    }
    runningBatches_.pop_back();
    batch.clear();
    spareBatches_.push_back(std::move(batch));
}

const std::vector<Engine::TypedComponent>& Engine::componentsOfType(const void* type, Cast cast) const {
    // The first request for a type scans the registry; from then on registerComponent and
    // releaseFromTypeLists keep the list current, and later requests are a mere lookup.
    auto [it, made] = byType_.try_emplace(type);
    TypedList& list = it->second;
    if (made) {
        list.cast = cast;
        for (Component* c : registry_) {
            if (void* typed = c ? cast(c) : nullptr) {
                list.entries.push_back({c, typed});
            }
        }
    }
    return list.entries;
}

void Engine::releaseFromTypeLists(Component& component) {
    for (auto& [type, list] : byType_) {
        if (list.cast(&component)) {
            std::erase_if(list.entries, [&](const TypedComponent& t) { return t.component == &component; });
        }
    }
}

void Engine::registerComponent(Component& component) {
    component.registryIndex_ = registry_.size();
    registry_.push_back(&component);
    for (auto& [type, list] : byType_) {
        if (void* typed = list.cast(&component)) {
            list.entries.push_back({&component, typed});
        }
    }
    if (batchDepth_ > 0) {
        component.inBatch_ = true;
        batch_.push_back(&component);
        return;
    }
    refresh(component);
}

void Engine::refresh(Component& c) {
    if (c.inBatch_) {
        return;
    }
    GameObject& object = c.gameObject();
    if (object.activeInHierarchy() && !c.created_) {
        c.created_ = true;
        c.onCreate();
    }
    // Asked again, because onCreate may have switched the object off or destroyed it.
    bool objectActive = object.activeInHierarchy();
    bool wanted = objectActive && c.enabled_ && c.created_;
    if (wanted && !c.switchedOn_) {
        // The flag changes before the hook, so that a refresh from inside the hook compares with
        // the new state and does not call it again.
        c.switchedOn_ = true;
        c.onEnable();
        // Switching off and on again after the start brings no second onStart, unless revive
        // cleared the flag.
        if (!c.started_) {
            addPendingStart(c);
        }
    } else if (!wanted && c.switchedOn_) {
        c.switchedOn_ = false;
        c.onDisable();
    }
    // A disabled component on an active object keeps its sequences; only an inactive object ends
    // them, even those of components that were already off.
    if (!objectActive) {
        sequences_.stopOwner(&c);
    }
}

void Engine::refreshSubtree(GameObject& root) {
    // A walk over an explicit stack instead of recursion over copied child lists: the same order
    // (a child's list is read right after its components), without allocating. Hooks may switch
    // other objects on or off meanwhile; their walks run above this one's entries.
    size_t base = walk_.size();
    refreshObject(root);
    // Entries below base belong to a walk still running further out, so this one stops there.
    while (walk_.size() > base) {
        GameObject* o = walk_.back();
        walk_.pop_back();
        if (o->activeSelf_) {
            refreshObject(*o);
        }
    }
}

void Engine::refreshObject(GameObject& object) {
    // Index loop: a hook may add components or children while we walk.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        refresh(*object.components_[i]);
    }
    const auto& children = object.transform().children();
    // Pushed in reverse, because the stack gives back the last entry first: children A, B, C go on
    // as C, B, A and are visited as A, B, C.
    for (size_t i = children.size(); i-- > 0;) {
        walk_.push_back(&children[i]->gameObject());
    }
}

void Engine::addPendingStart(Component& component) {
    if (component.pendingStart_) {
        return;
    }
    component.pendingStart_ = true;
    pendingStarts_.push_back(&component);
}

void Engine::frameHeadless() {
    frame(1.0 / time_.effectiveFrameRate());
}

void Engine::runGameSeconds(double seconds, int64_t maxFrames) {
    double end = time_.time + seconds;
    // The small margin absorbs rounding in the summed frame times, which could cost an extra
    // frame. maxFrames ends the loop when a time scale of 0 keeps game time still.
    for (int64_t i = 0; i < maxFrames && time_.time < end - 1e-9; ++i) {
        frameHeadless();
    }
}

// The clock moves first, as the later stages read this frame's time. Starts come before physics
// and frame ticks, so onStart precedes a component's first tick, and one switched on during the
// ticks starts in the next frame. Queued objects are finalized only after the end-of-frame
// sequences have run.
void Engine::frame(double realSeconds) {
    advanceClock(realSeconds);
    carryOutSceneLoad();
    runSceneStarts();
    runPhysicsSteps();
    pointerRouter_->route(*this);
    routeKeyboard(*this);
    tickFrame();
    sequences_.resumeDue(time_);
    invokes_.runDue(time_.time);
    tweener_->update(TweenUpdate::Frame, time_.deltaTime);
    if (renderer_) {
        renderer_->render(*this);
    }
    sequences_.resumeEndOfFrame(time_);
    destroyPending();
    input_.endFrame();
    prefs_->tick(time_.unscaledTime);
    dataFolder_->tick();
    compactRegistry();
}

void Engine::advanceClock(double realSeconds) {
    // A long stall is cut to kMaxFrameSeconds and a negative value to 0, so the unscaled clock may
    // fall behind real time but never runs back.
    float real =
        static_cast<float>(std::clamp(realSeconds, 0.0, static_cast<double>(Time::kMaxFrameSeconds)));
    time_.unscaledDeltaTime = real;
    time_.deltaTime = real * time_.timeScale;
    time_.unscaledTime += real;
    time_.time += time_.deltaTime;
    ++time_.frameCount;
}

void Engine::carryOutSceneLoad() {
    if (pendingScene_ < 0) {
        return;
    }
    // Cleared before any hook runs, so that a load requested during the change stays pending for
    // the next frame.
    int index = std::exchange(pendingScene_, -1);
    // What the old scene saved is on the disk before the new one starts writing.
    saveNow();
    std::vector<GameObject*> roots;
    for (auto& o : objects_) {
        if (!o->transform().parent() && !o->survivesLoad_) {
            roots.push_back(o.get());
        }
    }
    for (GameObject* root : roots) {
        destroy(*root);
    }
    // Finalized now, not at the end of the frame, so that the old objects are gone from the name
    // and type lists when the new scene is built.
    destroyPending();
    activeScene_ = index;
    beginBatch();
    scenes_[index].build(*this);
    endBatch();
}

void Engine::runSceneStarts() {
    // Takes the spare list's storage, then swaps in the waiting components. One switched on by an
    // onStart below lands in the other list and starts in the next frame.
    std::vector<Component*> pending = std::move(startsRunning_);
    pending.swap(pendingStarts_);
    for (Component* c : pending) {
        if (!c) {
            continue;
        }
        c->pendingStart_ = false;
        // One switched off since it was queued stays unstarted and is queued anew at its next
        // switch-on.
        if (c->switchedOn_ && !c->started_) {
            c->started_ = true;
            if (std::exchange(c->restarted_, false)) {
                // A revived copy ticks after everything already running, as a fresh one would.
                std::erase(frameTickers_, c);
                std::erase(physicsTickers_, c);
            }
            // Still false for a fresh component, whose first tick shows whether the hook is used;
            // a revived one keeps what was learned.
            if (!c->noFrameHook_) {
                frameTickers_.push_back(c);
            }
            if (!c->noPhysicsHook_) {
                physicsTickers_.push_back(c);
            }
            c->onStart();
        }
    }
    pending.clear();
    startsRunning_ = std::move(pending);
}

void Engine::runPhysicsSteps() {
    // Gathers game time and spends it in fixed steps: if a step were 0.02 s, 0.05 s gathered would
    // give two steps and leave 0.01 s for later. The 1e-7 margin lets a sum that rounding left
    // just short count as a full step.
    physicsAccumulator_ += time_.deltaTime;
    float frameDelta = time_.deltaTime;
    for (int steps = 0;
         physicsAccumulator_ >= Time::kFixedStepSeconds - 1e-7 && steps < kMaxPhysicsStepsPerFrame; ++steps) {
        physicsAccumulator_ -= Time::kFixedStepSeconds;
        time_.inPhysicsStep = true;
        // Hooks that read deltaTime get the step length here; the frame's own value is put back
        // after each step for the stages that follow.
        time_.deltaTime = Time::kFixedStepSeconds;
        tick(physicsTickers_, &Component::noPhysicsHook_, [](Component& c) { c.onPhysicsStep(); });
        tweener_->update(TweenUpdate::Physics, Time::kFixedStepSeconds);
        physics_->step(*this, Time::kFixedStepSeconds);
        time_.inPhysicsStep = false;
        time_.deltaTime = frameDelta;
    }
    // Carries over one step at most, so that after a stall that hits the step cap the rest is
    // dropped instead of burdening the next frames.
    physicsAccumulator_ = std::min(physicsAccumulator_, static_cast<double>(Time::kFixedStepSeconds));
}

void Engine::tickFrame() {
    tick(frameTickers_, &Component::noFrameHook_, [](Component& c) { c.onFrame(); });
}

void Engine::tick(std::vector<Component*>& list, bool Component::*noHook, void (*call)(Component&)) {
    size_t count = list.size();
    bool dropped = false;
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        Component* c = list[i];
        // The components lie all over the heap: asking for one a few places ahead hides the wait.
        if (i + kTickLookahead < list.size()) {
            // Its first lines: the flags read here and what a hook like the animator's reads next.
            const auto* ahead = reinterpret_cast<const char*>(list[i + kTickLookahead]);
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + kCacheLine);
            __builtin_prefetch(ahead + 2 * kCacheLine);
        }
        // Not yet started again: a revived copy's old entry, dropped at its start.
        if (!c->switchedOn_ || !c->started_ || c->finalized_) {
            // Switched-off components stay listed, so they keep their place in the order when
            // switched on again.
            continue;
        }
        call(*c);
        dropped = dropped || c->*noHook;
    }
    if (dropped) {
        std::erase_if(list, [noHook](Component* c) { return c->*noHook; });
    }
}

void Engine::dropFinalized(std::vector<Component*>& list) {
    std::erase_if(list, [](Component* c) { return c->gameObject().finalized_; });
}

void Engine::finalizeDestroy(GameObject& object) {
    if (object.finalized_) {
        return;
    }
    // Set before going further, as an object can be queued itself and also lie below a queued
    // parent; the second visit then returns at once.
    object.finalized_ = true;
    // Children of a finalized object stay attached, so the list does not change under us.
    const auto& children = object.transform().children();
    for (size_t i = 0; i < children.size(); ++i) {
        finalizeDestroy(children[i]->gameObject());
    }
    for (auto& c : object.components_) {
        c->finalized_ = true;
        if (c->created_) {
            c->onDestroy();
        }
        // Comes after onDestroy, so that sequences and delayed calls started by that hook are
        // dropped too.
        sequences_.stopOwner(c.get());
        invokes_.cancelOwner(c.get());
        leavePosing(*c);
        // A hole instead of an erase keeps the other components' indices valid and lets index
        // loops over the registry, such as the one in setPaused, go on.
        registry_[c->registryIndex_] = nullptr;
        ++registryHoles_;
        releaseFromTypeLists(*c);
        if (c->pendingStart_) {
            std::replace(pendingStarts_.begin(), pendingStarts_.end(), c.get(),
                         static_cast<Component*>(nullptr));
        }
        if (c->inBatch_) {
            std::replace(batch_.begin(), batch_.end(), c.get(), static_cast<Component*>(nullptr));
        }
        for (std::vector<Component*>* running : runningBatches_) {
            std::replace(running->begin(), running->end(), c.get(), static_cast<Component*>(nullptr));
        }
    }
    if (Transform* parent = object.transform().parent(); parent && !parent->gameObject().finalized_) {
        // Cut off from a parent that lives on, which would otherwise keep pointing to a released
        // child.
        object.transform().detachFromParent();
    }
}

void Engine::destroyPending() {
    bool anyFinalized = !toDestroy_.empty();
    std::vector<GameObject*> list = std::move(destroying_);
    // An onDestroy hook may destroy further objects; they land in the emptied queue and the next
    // round takes them, so none waits for another frame.
    while (!toDestroy_.empty()) {
        list.swap(toDestroy_);
        for (GameObject* o : list) {
            finalizeDestroy(*o);
        }
        list.clear();
    }
    destroying_ = std::move(list);
    if (!anyFinalized) {
        return;
    }
    // The tick lists are purged before the objects go, as the check reads the object of each
    // component.
    dropFinalized(frameTickers_);
    dropFinalized(physicsTickers_);
    dropFinalizedObjects();
}

void Engine::compactRegistry() {
    // Compacts only when there are at least 256 holes and they fill half the registry or more: 300
    // holes in 500 slots qualify, 300 in 1000 do not. Called at the end of a frame, outside the
    // loops that walk the registry by index.
    if (registryHoles_ < 256 || registryHoles_ * 2 < registry_.size()) {
        return;
    }
    std::erase(registry_, nullptr);
    for (size_t i = 0; i < registry_.size(); ++i) {
        // finalizeDestroy blanks a slot by this index, so it has to follow the move.
        registry_[i]->registryIndex_ = i;
    }
    registryHoles_ = 0;
}

void Engine::setAudioBackend(std::unique_ptr<AudioBackend> backend) {
    audio_ = std::move(backend);
}

void Engine::setAdMediation(std::unique_ptr<AdMediation> mediation) {
    adMediation_ = mediation ? std::move(mediation) : std::make_unique<NullAdMediation>();
}

void Engine::setWebClient(std::unique_ptr<WebClient> client) {
    web_ = std::move(client);
}

void Engine::setPaused(bool paused) {
    // The count is fixed before the hooks, so components they create are not told of this change.
    // Indices stay good even if the registry grows and its storage moves.
    size_t count = registry_.size();
    for (size_t i = 0; i < count; ++i) {
        if (Component* c = registry_[i]; c && c->created_) {
            c->onAppPause(paused);
        }
    }
    if (paused) {
        saveNow();
    }
}

void Engine::tickPaused() {
    size_t count = registry_.size();
    for (size_t i = 0; i < count; ++i) {
        if (Component* c = registry_[i]; c && c->created_) {
            c->onPausedTick();
        }
    }
    if (!dataFolder().allSaved()) {
        saveNow();
    }
}

void Engine::quit() {
    if (quitting_) {
        return;
    }
    // Set before the hooks, so that one of them calling quit again does not start a second round.
    quitting_ = true;
    size_t count = registry_.size();
    for (size_t i = 0; i < count; ++i) {
        if (Component* c = registry_[i]; c && c->created_) {
            c->onAppQuit();
        }
    }
    saveNow();
}

void Engine::saveNow() {
    prefs_->flush();
    dataFolder_->sync();
}

void Engine::poseForDrawing() {
    // Index loop: a pose only sets values, but stays safe if one switches something off.
    for (size_t i = 0; i < posing_.size(); ++i) {
        posing_[i]->onPose();
    }
}

void Engine::joinPosing(Component& component) {
    if (component.posing_) {
        return;
    }
    component.posing_ = true;
    component.posingIndex_ = posing_.size();
    posing_.push_back(&component);
}

void Engine::leavePosing(Component& component) {
    if (!component.posing_) {
        return;
    }
    // Fills the gap with the last entry instead of shifting the rest: taking B out of A, B, C, D
    // leaves A, D, C, so the posing order is not kept. If the component is itself the last, it is
    // written onto itself and then popped.
    Component* last = posing_.back();
    posing_[component.posingIndex_] = last;
    last->posingIndex_ = component.posingIndex_;
    posing_.pop_back();
    component.posing_ = false;
}

bool Engine::savesReachedDisk() const {
    // Unflushed prefs count as unsaved even when the folder has nothing left to write.
    return !prefs_->dirty() && dataFolder_->allSaved();
}

} // namespace lf
