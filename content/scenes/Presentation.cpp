/*
 * Supplies the decorative side of the scenes: coin flights, sparkles, a walking crowd, a drifting
 * backdrop, scale tweens and a frame-rate display. Coin flights need buildStageEffects() first,
 * since it creates the ParticleManager that flyCoins() reaches through a static instance. The
 * landing point and canvas starting points go through the same camera projection at the same
 * depth, so they line up with the interface. The tween helpers share attachTween(), and the
 * frame-rate functions keep no state but ask the scene what is active.
 */
#include "content/scenes/Presentation.hpp"

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "content/ui/UiFactory.hpp"
#include "engine/animation/AnimationClip.hpp"
#include "engine/animation/ClipPlayer.hpp"
#include "engine/core/Engine.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "engine/render/Renderable.hpp"
#include "engine/spline/SplinePath.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/pooling/AllPoolManagers.hpp"
#include "game/pooling/PoolManager.hpp"
#include "game/pooling/PooledObj.hpp"
#include "game/presentation/AnimationCalls.hpp"
#include "game/presentation/CoinMoveToTarget.hpp"
#include "game/presentation/CrowdMovement.hpp"
#include "game/presentation/FPSDisplay.hpp"
#include "game/presentation/ParticleManager.hpp"
#include "game/presentation/ScrollingBackground.hpp"
#include "game/presentation/TweenAnimations.hpp"

namespace lf {

namespace {

// Reward flights land on the gem counter, so they share its colour.
constexpr Color kRewardGem{0.35f, 0.75f, 1.0f};
constexpr float kArrivalSeconds = 0.6f;
constexpr int kSparklePoolSize = 10;
constexpr float kBackdropTileUnits = 128;
constexpr int kOverlaySortOrder = 1000;

// Sparkles for scene content to take from pool 0 and hand back.
Template sparkleTemplate() {
    return {"Sparkle", [](GameObject& o) {
                auto& fx = o.addComponent<ParticleEffect>();
                fx.count = 10;
                fx.color = Color{1, 0.95f, 0.7f};
                fx.startSpeed = 2;
                fx.lifetimeSeconds = 0.5f;
                o.addComponent<PooledObj>();
            }};
}

// Without an element, or when it has no RectTransform, the answer is a fixed point 90 left of and
// 48 below the top right corner. Canvas points count from the bottom left.
Vec2 canvasPointOf(const GameObject* element) {
    const RectTransform* rect = element ? element->getComponent<RectTransform>() : nullptr;
    if (!rect) {
        return {Canvas::kReferenceSize.x - 90, Canvas::kReferenceSize.y - 48};
    }
    return rect->worldRect().center();
}

// Returns null in a scene without a camera, so callers must check. With several cameras the first
// one found is used.
Camera* sceneCamera(Engine& engine) {
    auto cameras = engine.findComponents<Camera>();
    return cameras.empty() ? nullptr : cameras.front();
}

// Camera space of a canvas point, matching the renderer's perspective over the portrait layout.
Vec3 cameraSpaceOf(const Camera& camera, Vec2 canvasPoint, float depth) {
    Vec2 size = Canvas::kReferenceSize;
    // The clamp keeps the tangent finite and above zero, so the divisions below stay defined for
    // any field of view.
    float halfFov = std::clamp(camera.fieldOfViewDegrees, 1.0f, 179.0f) * 0.5f * kDegToRad;
    // The focal length is the distance, in canvas units, at which the canvas height fills the
    // view. At 90 degrees it is half the height, so a point on the top edge lands exactly depth
    // units above the view axis. Dividing x by the same value keeps the proportions.
    float focal = size.y * 0.5f / std::tan(halfFov);
    return {(canvasPoint.x - size.x * 0.5f) / focal * depth, (canvasPoint.y - size.y * 0.5f) / focal * depth,
            depth};
}

// Applies the camera's rotation and position but not its scale.
Vec3 fromCamera(const Camera& camera, Vec3 local) {
    const Transform& t = camera.transform();
    Quat r = t.rotation();
    return t.position() + r * Vec3::right() * local.x + r * Vec3::up() * local.y +
           r * Vec3::forward() * local.z;
}

struct Spectator {
    Color shirt;
    float speed;
};

constexpr std::array<Color, 6> kShirts{Color{0.86f, 0.28f, 0.3f}, Color{0.25f, 0.52f, 0.9f},
                                       Color{0.96f, 0.72f, 0.2f}, Color{0.36f, 0.74f, 0.42f},
                                       Color{0.62f, 0.4f, 0.82f}, Color{0.95f, 0.95f, 0.95f}};

// Looks vary by index rather than by chance, so building the crowd draws nothing from the game's
// random sequence.
Spectator spectatorAt(int index) {
    // Multiplying by 37 scatters neighbours: indexes 0 to 3 give 0, 0.7, 0.4 and 0.1, so speeds
    // stay between 1.1 and 1.55. The shirt step of 5 shares no factor with the six colours, so six
    // spectators in a row all differ. The index must not be negative.
    float wobble = static_cast<float>((index * 37) % 10) / 10.0f;
    return {kShirts[static_cast<size_t>(index * 5) % kShirts.size()], 1.1f + 0.5f * wobble};
}

void buildSpectator(Engine& engine, Transform& parent, SplinePath& path, int index, int members) {
    Spectator look = spectatorAt(index);
    GameObject& member = engine.createObject("Spectator", &parent);
    // The cast avoids integer division, which would put everyone at 0. Ten members stand at 0, 0.1
    // and so on to 0.9; 1.0 is left out because on a closed loop it is the starting point again.
    SplineSample at = path.evaluate(static_cast<double>(index) / members);
    member.transform().setPosition(at.position);

    auto& body = member.addComponent<Renderable>();
    body.shape = RenderShape::Capsule;
    body.size = {0.45f, 1.0f, 0.45f};
    body.offset = {0, 0.5f, 0}; // capsules are centred on their object; this one stands on it
    body.color = look.shirt;
    GameObject& head = engine.createObject("Head", &member.transform());
    // The head's lower edge is at 0.98, just inside the body's top at 1.0, so no gap shows.
    head.transform().setLocalPosition({0, 1.15f, 0});
    auto& face = head.addComponent<Renderable>();
    face.shape = RenderShape::Sphere;
    face.size = Vec3::one() * 0.34f;
    face.color = Color{0.96f, 0.8f, 0.66f};

    auto& rb = member.addComponent<Rigidbody>();
    // The ground is only drawn and has no collider, so gravity would pull the walkers through it.
    rb.useGravity = false;
    member.addComponent<SphereCollider>(Vec3{0, 0.5f, 0}, 0.3f);
    auto& walker = member.addComponent<CrowdMovement>();
    // The walker keeps a pointer to the path, which sits on the crowd object that is also the
    // spectator's parent.
    walker.spline = &path;
    walker.wrapAtEnd = true;
    walker.baseSpeed = look.speed;
    // The slowest base speed is 1.1, so these limits leave each walker room to slow down as well
    // as to speed up by 30 percent.
    walker.minSpeed = 0.5f;
    walker.maxSpeed = look.speed * 1.3f;
    walker.detectionRadius = 0.7f;
    // Gentle side-steps: the full-strength push is made for dense running crowds.
    walker.avoidanceStrength = 0.8f;
    walker.lateralOffsetRange = 0.35f;
}

// Runs the component's switch-on only once the caller's settings are in.
template <class Configure> TweenAnimations& attachTween(GameObject& target, Configure configure) {
    // configure runs before this function returns, so the lambdas passed in can capture the
    // caller's locals by reference.
    Engine& engine = target.engine();
    engine.beginBatch();
    auto& anim = target.addComponent<TweenAnimations>();
    configure(anim);
    engine.endBatch();
    return anim;
}

} // namespace

Template Presentation::coinTemplate() {
    return {"Coin", [](GameObject& o) {
                auto& look = o.addComponent<Renderable>();
                look.shape = RenderShape::Box;
                look.size = {0.22f, 0.04f, 0.22f};
                look.color = kRewardGem;
                look.overInterface = true; // rewards fly over the rank screen to the counter
                auto& rb = o.addComponent<Rigidbody>();
                // Heavier than the default so the burst stays a hop in front of the camera.
                rb.mass = 2;
                // The radius is half the coin's width of 0.22.
                o.addComponent<SphereCollider>(Vec3{}, 0.11f);
                // The pointer targets a component of the same object, so the two belong together
                // for as long as the coin exists.
                o.addComponent<CoinMoveToTarget>().rb = &rb;
            }};
}

Template Presentation::coinArrivalTemplate() {
    return {"CoinArrival", [](GameObject& o) {
                auto& fx = o.addComponent<ParticleEffect>();
                fx.count = 14;
                fx.color = kRewardGem;
                fx.startSpeed = 2.5f;
                // Particles last 0.48 s while the object stays for 0.6 s, so the burst has faded
                // before the object goes.
                fx.lifetimeSeconds = kArrivalSeconds * 0.8f;
                fx.gravity = 4;
                fx.size = 0.1f;
                auto clip = std::make_shared<AnimationClip>();
                clip->name = "Burst";
                clip->lengthSeconds = kArrivalSeconds;
                // The clip moves nothing; it serves as a timer whose one event comes at its very
                // end.
                clip->events.push_back({kArrivalSeconds, "DestroyThis"});
                auto& player = o.addComponent<ClipPlayer>();
                player.addClip(std::move(clip));
                // Has to match the clip's name above, or the timer would not start.
                player.playAutomatically = "Burst";
                o.addComponent<AnimationCalls>();
            }};
}

// The scene's camera must exist before this call. Without one the landing point stays at the
// origin with no parent.
ParticleManager& Presentation::buildStageEffects(Engine& engine, const GameObject* coinCounter) {
    GameObject& host = engine.createObject("ParticleManager");
    auto& particles = host.addComponent<ParticleManager>();
    particles.particle = coinArrivalTemplate();
    particles.coin = coinTemplate();

    GameObject& target = engine.createObject("CoinTarget");
    Vec2 counter = canvasPointOf(coinCounter);
    if (Camera* camera = sceneCamera(engine)) {
        // A child of the camera, so the landing point stays under the counter if the view moves.
        target.transform().setParent(&camera->transform(), false);
        // Set after the parent, because the value is a camera-space position and only means the
        // right place relative to the camera.
        target.transform().setLocalPosition(cameraSpaceOf(*camera, counter, kCoinDepth));
    }
    particles.coinTarget = &target.transform();

    GameObject& pools = engine.createObject("AllPoolManagers");
    auto& all = pools.addComponent<AllPoolManagers>();
    GameObject& sparkles = engine.createObject("SparklePool", &pools.transform());
    auto& pool = sparkles.addComponent<PoolManager>();
    pool.objectToPool = sparkleTemplate();
    pool.poolSize = kSparklePoolSize;
    // The sparkle pool is the first in the list and content takes it by index 0, so further pools
    // have to be added after it.
    all.poolManagers.push_back(&pool);
    return particles;
}

void Presentation::flyCoins(Engine& /*engine*/, Vec3 from, int count) {
    // In a scene without stage effects the request is dropped quietly, so callers need no check of
    // their own.
    if (ParticleManager::instance) {
        ParticleManager::instance->InstantateCoin(from, count);
    }
}

void Presentation::flyCoinsFromCanvas(Engine& engine, Vec2 canvasPoint, int count) {
    // Starting at the landing point's depth keeps both ends of the flight in one plane in front of
    // the camera.
    flyCoins(engine, canvasToWorld(engine, canvasPoint, kCoinDepth), count);
}

Vec3 Presentation::canvasToWorld(Engine& engine, Vec2 canvasPoint, float depth) {
    Camera* camera = sceneCamera(engine);
    if (!camera) {
        // Without a camera the canvas point is ignored and the result lies straight ahead of the
        // origin.
        return {0, 0, depth};
    }
    return fromCamera(*camera, cameraSpaceOf(*camera, canvasPoint, depth));
}

void Presentation::buildCrowd(Engine& engine, int members, float stretch) {
    GameObject& crowd = engine.createObject("Crowd");
    auto& path = crowd.addComponent<SplinePath>();
    // A long loop right of the lane and its trees, over the far half of the field where the view is wide
    // enough to show it.
    std::vector<Vec3> loop{{7.0f, 0, 12}, {7.0f, 0, 22}, {7.0f, 0, 32}, {8.1f, 0, 34.5f},
                           {9.2f, 0, 32}, {9.2f, 0, 22}, {9.2f, 0, 12}, {8.1f, 0, 9.5f}};
    // Scales the loop's length around z = 12 and leaves its width alone. With a stretch of 2 the
    // far end moves from 34.5 to 57 and the near end from 9.5 to 7, while points at 12 stay.
    if (stretch != 1) {
        for (Vec3& p : loop) {
            p.z = 12 + (p.z - 12) * stretch;
        }
    }
    // The points must be in place before the loop below, since each spectator asks the path where
    // to stand. The flag closes the loop, which lets walkers wrap round.
    path.setPoints(std::move(loop), true);
    for (int i = 0; i < members; ++i) {
        buildSpectator(engine, crowd.transform(), path, i, members);
    }
}

RawImage& Presentation::addScrollingBackdrop(Engine& engine, Transform& parent, Color tint,
                                             Vec2 texturesPerSecond, float insetUnits) {
    // Taken before the backdrop exists, so the list holds only the earlier children.
    std::vector<Transform*> siblings = parent.children();
    GameObject& o = engine.createObject("ScrollingBackdrop", &parent);
    auto& rect = o.addComponent<RectTransform>();
    rect.stretch(insetUnits, insetUnits, insetUnits, insetUnits);
    auto& image = o.addComponent<RawImage>();
    image.texture = "star_dots";
    image.color = tint;
    // Keeps the backdrop from catching touches meant for the interface.
    image.raycastTarget = false;
    Vec2 size = rect.rect().size();
    // One repeat per 128 units keeps the dots the same size on any panel: 640 by 96 gives 5
    // repeats across and 1 down. The lower bound of 1 also covers a rectangle that has no size
    // yet. The size is read after stretch(), so the insets already count.
    image.uvRect = {
        {0, 0}, {std::max(size.x / kBackdropTileUnits, 1.0f), std::max(size.y / kBackdropTileUnits, 1.0f)}};

    auto& scroll = o.addComponent<ScrollingBackground>();
    scroll._img = &image;
    scroll._x = texturesPerSecond.x;
    scroll._y = texturesPerSecond.y;
    // A factor of 1 leaves _x and _y as plain textures per second.
    scroll.speed = 1;
    // Later siblings draw on top, so everything already there moves after the backdrop.
    for (Transform* sibling : siblings) {
        // Moving each one to the end in turn keeps their order: A, B, backdrop becomes B,
        // backdrop, A and then backdrop, A, B. The loop runs over the saved list because the
        // parent's own list changes meanwhile.
        sibling->setAsLastSibling();
    }
    return image;
}

TweenAnimations& Presentation::addPulse(GameObject& target, float amplitude, float passSeconds) {
    // The scale is read before the tween starts to change it, and the pulse swings around it: an
    // amplitude of 0.1 runs from 0.9 to 1.1 times that size. One pass goes one way, so a full
    // swing takes twice passSeconds.
    Vec3 size = target.transform().localScale();
    return attachTween(target, [&](TweenAnimations& a) {
        a.animationType = TweenAnimations::AnimationType::ScaleRotationPosition;
        a.enableScale = true;
        a.startScale = size * (1 - amplitude);
        a.targetScale = size * (1 + amplitude);
        a.scaleDuration = passSeconds;
        a.scaleEaseType = Ease::InOutSine;
        a.scaleLoopType = LoopType::Yoyo;
    });
}

TweenAnimations& Presentation::addPopIn(GameObject& target, float seconds) {
    // The current scale becomes the final one, so call this while the target has its full size; a
    // call in the middle of another pop would settle on a smaller size.
    Vec3 size = target.transform().localScale();
    return attachTween(target, [&](TweenAnimations& a) {
        a.animationType = TweenAnimations::AnimationType::ScaleRotationPosition;
        a.enableScale = true;
        a.loopScale = false;
        a.startScale = Vec3{};
        a.targetScale = size;
        a.scaleDuration = seconds;
    });
}

TweenAnimations& Presentation::addRevealChildren(GameObject& target, float intervalSeconds) {
    return attachTween(target, [&](TweenAnimations& a) {
        a.animationType = TweenAnimations::AnimationType::ToggleMultipleChildAfterFewSecs;
        a.toggle = true;
        a.toggleInterval = intervalSeconds;
        // The children are listed at the time of the call, so add them to the target first; later
        // ones are not part of the reveal.
        for (Transform* child : target.transform().children()) {
            a.childTransforms.emplace_back(child);
        }
    });
}

FPSDisplay& Presentation::buildFrameRateOverlay(Engine& engine) {
    UiFactory ui(engine);
    GameObject& canvas = ui.canvas("DiagnosticsCanvas", kOverlaySortOrder);
    Text& text =
        ui.text(canvas.transform(), "FrameRate", "", {0, 1}, {64, -94}, {116, 26}, 18, Color{1, 1, 1, 0.85f});
    text.align = TextAlign::Left;
    auto& display = text.gameObject().addComponent<FPSDisplay>();
    display.text = &text;
    // Starts hidden. The display component sits on this same object, so showFrameRate() has one
    // switch for both.
    text.gameObject().setActive(false);
    return display;
}

bool Presentation::testerBuild() {
#ifdef LF_TESTER_BUILD
    return true;
#else
    return false;
#endif
}

void Presentation::showFrameRate(Engine& engine, bool visible) {
    // The argument includes inactive objects; without it a hidden display could not be found to
    // switch it back on.
    for (FPSDisplay* display : engine.findComponents<FPSDisplay>(true)) {
        display->gameObject().setActive(visible);
    }
    for (GameObject* counters : engine.findObjectsNamed("DebugCounters")) {
        // Outside tester builds this turns the counters off even when the frame rate is being
        // shown.
        counters->setActive(visible && testerBuild());
    }
}

bool Presentation::toggleFrameRate(Engine& engine) {
    // The state is taken from the scene on each call, so it stays right when something else has
    // switched the display.
    bool visible = !frameRateShown(engine);
    showFrameRate(engine, visible);
    return visible;
}

bool Presentation::frameRateShown(const Engine& engine) {
    // Here inactive displays are left out of the search, so any hit means one is showing. A scene
    // without the overlay counts as hidden.
    return !engine.findComponents<FPSDisplay>().empty();
}

} // namespace lf
