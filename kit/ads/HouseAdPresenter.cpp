/*
 * Draws the house ads: it builds four hidden panels once (banner, full-screen ad, consent,
 * debugger), then each frame ticks the network and copies its state onto them. Control runs in a
 * circle: buttons call the network, the network changes its state or queues a notification, and
 * the next frame shows the result. The panels hold no ad state of their own, so visibility is
 * decided in onFrame() and not in the click handlers. The one thing remembered between frames is
 * bannerCreative_, which saves repainting the banner.
 */
#include "kit/ads/HouseAdPresenter.hpp"

#include <cmath>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "kit/ads/HouseAdNetwork.hpp"
#include "kit/ads/HouseCreative.hpp"
#include "kit/i18n/I18nElement.hpp"

namespace lf {

namespace {

constexpr Color kDim{0.02f, 0.02f, 0.05f, 0.88f};
constexpr Color kBox{0.95f, 0.95f, 0.97f, 1};
constexpr Color kInk{0.1f, 0.11f, 0.15f, 1};
constexpr Color kBadge{1, 0.84f, 0.2f, 1};
constexpr Color kCloseBack{0.12f, 0.12f, 0.14f, 0.9f};

// Positions give an element's centre relative to the anchor point, in canvas units with y upwards,
// so offsets from a top or right edge are negative.
GameObject& element(Engine& engine, Transform& parent, const std::string& name, Vec2 anchor, Vec2 position,
                    Vec2 size) {
    GameObject& o = engine.createObject(name, &parent);
    o.addComponent<RectTransform>().place(anchor, position, size);
    return o;
}

Image& image(Engine& engine, Transform& parent, const std::string& name, Vec2 anchor, Vec2 position,
             Vec2 size, Color color, float radius = 0) {
    auto& i = element(engine, parent, name, anchor, position, size).addComponent<Image>();
    i.color = color;
    i.cornerRadius = radius;
    return i;
}

// Stretched over its parent instead of placed with a size, so a panel's backdrop covers the canvas
// at any resolution.
Image& cover(Engine& engine, Transform& parent, const std::string& name, Color color) {
    GameObject& o = engine.createObject(name, &parent);
    o.addComponent<RectTransform>().stretch();
    auto& i = o.addComponent<Image>();
    i.color = color;
    return i;
}

Text& label(Engine& engine, Transform& parent, const std::string& name, const std::string& content,
            Vec2 anchor, Vec2 position, Vec2 size, float fontSize, Color color,
            TextAlign align = TextAlign::Center) {
    auto& t = element(engine, parent, name, anchor, position, size).addComponent<Text>();
    t.text = content;
    t.fontSize = fontSize;
    t.color = color;
    t.align = align;
    return t;
}

// A text that follows the player's language, as the kit's panels do; its key is its English text.
Text& translated(Text& text) {
    text.gameObject().addComponent<I18nElement>();
    return text;
}

// Radius and font follow the height: a button 60 high gets corners of 18 and a caption of 27. The
// caption is a child Text in English; a caller that wants it translated has to fetch it, as
// buildConsent() does.
Button& button(Engine& engine, Transform& parent, const std::string& name, const std::string& caption,
               Vec2 anchor, Vec2 position, Vec2 size, Color back, Color ink, std::function<void()> onClick) {
    Image& face = image(engine, parent, name, anchor, position, size, back, size.y * 0.3f);
    auto& b = face.gameObject().addComponent<Button>();
    b.targetGraphic = &face;
    b.onClick.addListener(std::move(onClick));
    label(engine, face.transform(), name + " Label", caption, {0.5f, 0.5f}, {0, 0}, size, size.y * 0.45f, ink)
        .bold = true;
    return b;
}

// Idle reads "not loaded" for a unit never requested, one that found no fill and one already spent
// alike. A banner in that state may still be on screen with its earlier creative.
const char* stateName(HouseAdNetwork::LoadState state) {
    switch (state) {
    case HouseAdNetwork::LoadState::Idle:
        return "not loaded";
    case HouseAdNetwork::LoadState::Loading:
        return "loading";
    case HouseAdNetwork::LoadState::Ready:
        return "ready";
    case HouseAdNetwork::LoadState::Showing:
        return "showing";
    }
    return "?";
}

const char* formatName(HouseAdNetwork::Format format) {
    switch (format) {
    case HouseAdNetwork::Format::Banner:
        return "Banner";
    case HouseAdNetwork::Format::Interstitial:
        return "Interstitial";
    case HouseAdNetwork::Format::Rewarded:
        return "Rewarded";
    }
    return "?";
}

const char* geographyName(ConsentFlowGeography g) {
    switch (g) {
    case ConsentFlowGeography::Gdpr:
        return "GDPR region";
    case ConsentFlowGeography::Other:
        return "other region";
    case ConsentFlowGeography::Unknown:
        return "undetermined";
    }
    return "?";
}

} // namespace

// The canvas hangs under this object, which the network keeps across scene loads, so the panels
// are built once and the pointers to them stay valid.
void HouseAdPresenter::onCreate() {
    Engine& e = engine();
    GameObject& canvas = e.createObject("HouseAdsCanvas", &transform());
    canvas.addComponent<Canvas>().sortOrder = kSortOrder;
    canvas.addComponent<RectTransform>().stretch();
    buildBanner(canvas.transform());
    buildFullScreen(canvas.transform());
    buildConsent(canvas.transform());
    buildDebugger(canvas.transform());
}

void HouseAdPresenter::buildBanner(Transform& canvas) {
    Engine& e = engine();
    bannerBack_ = &image(e, canvas, "HouseBanner", {0.5f, 0}, {0, 0}, {0, AdMediation::kBannerHeightUnits},
                         Color::white());
    banner_ = &bannerBack_->gameObject();
    auto& rect = *banner_->getComponent<RectTransform>();
    // Widens the single bottom anchor to both bottom corners: the width of 0 given above then
    // means "as wide as the canvas". The pivot on the lower edge makes the banner stand on the
    // screen's bottom instead of being centred on it.
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 0};
    rect.pivot = {0.5f, 0};
    // The click handlers capture the network's address and not the presenter, so the network has
    // to outlive these buttons.
    HouseAdNetwork* network = &network_;
    auto& tap = banner_->addComponent<Button>();
    tap.targetGraphic = bannerBack_;
    tap.onClick.addListener([network] { network->clickBanner(); });
    Transform& t = banner_->transform();
    bannerIcon_ = &image(e, t, "Icon", {0, 0.5f}, {42, 0}, {52, 52}, Color::white(), 12);
    // Decorations give up raycasts so that a tap on them reaches the banner's Button underneath.
    bannerIcon_->raycastTarget = false;
    bannerLogo_ =
        &label(e, bannerIcon_->transform(), "Logo", "", {0.5f, 0.5f}, {0, 0}, {52, 52}, 34, Color::white());
    bannerLogo_->bold = true;
    // Centred at 236 and 300 wide, the title runs from 86 to 386, clear of the icon, which ends at
    // 68. Its text is empty until showBanner() paints a creative.
    bannerTitle_ =
        &label(e, t, "Title", "", {0, 0.5f}, {236, 12}, {300, 30}, 22, Color::white(), TextAlign::Left);
    bannerTitle_->bold = true;
    bannerTagline_ =
        &label(e, t, "Tagline", "", {0, 0.5f}, {236, -14}, {300, 22}, 14, Color::white(), TextAlign::Left);
    Image& install = image(e, t, "Install", {1, 0.5f}, {-62, 0}, {100, 40}, kBadge, 14);
    install.raycastTarget = false;
    label(e, install.transform(), "Caption", "INSTALL", {0.5f, 0.5f}, {0, 0}, {100, 40}, 16, kInk).bold =
        true;
    image(e, t, "AdBadge", {0, 1}, {14, -9}, {24, 14}, kBadge, 3).raycastTarget = false;
    label(e, t, "AdBadgeText", "Ad", {0, 1}, {14, -9}, {24, 14}, 10, kInk).bold = true;
    // Starts inactive, like the other panels, until a frame finds something to show.
    banner_->setActive(false);
}

void HouseAdPresenter::buildFullScreen(Transform& canvas) {
    Engine& e = engine();
    HouseAdNetwork* network = &network_;
    Image& dim = cover(e, canvas, "HouseFullScreenAd", kDim);
    fullScreen_ = &dim.gameObject();
    Transform& t = fullScreen_->transform();
    // White here is a placeholder: showFullScreen() recolours the card and the art from the
    // creative.
    card_ = &image(e, t, "Card", {0.5f, 0.5f}, {0, -10}, {460, 720}, Color::white(), 28);
    Transform& c = card_->transform();
    art_ = &image(e, c, "Art", {0.5f, 1}, {0, -200}, {380, 320}, Color::white(), 40);
    art_->raycastTarget = false;
    logo_ = &label(e, art_->transform(), "Logo", "", {0.5f, 0.5f}, {0, 0}, {320, 260}, 200, Color::white());
    logo_->bold = true;
    title_ = &label(e, c, "Title", "", {0.5f, 0.5f}, {0, -60}, {420, 60}, 42, Color::white());
    title_->bold = true;
    tagline_ = &label(e, c, "Tagline", "", {0.5f, 0.5f}, {0, -120}, {420, 40}, 20, Color::white());
    // A tap reports a click and leaves the ad up; closing is left to the close button.
    button(e, c, "AdPlayButton", "PLAY FREE", {0.5f, 0}, {0, 80}, {260, 76}, kBadge, kInk,
           [network] { network->clickFullScreen(); });
    // The GameObject is kept instead of the Text, since later frames just switch it on and off;
    // the same goes for the close button.
    rewardEarned_ = &label(e, c, "AdRewardEarned", "Reward earned! Close to collect it.", {0.5f, 0}, {0, 160},
                           {420, 36}, 20, kBadge)
                         .gameObject();
    image(e, t, "AdBadge", {0, 1}, {44, -40}, {56, 30}, kBadge, 6).raycastTarget = false;
    label(e, t, "AdBadgeText", "Ad", {0, 1}, {44, -40}, {56, 30}, 18, kInk).bold = true;
    countdown_ =
        &label(e, t, "AdCountdown", "", {1, 1}, {-170, -40}, {220, 36}, 20, Color::white(), TextAlign::Right);
    // Parented to the backdrop and not to the card, which puts it in the corner of the screen. The
    // handler can be simple because closeFullScreen() checks for itself whether closing is
    // allowed.
    closeButton_ = &button(e, t, "AdCloseButton", "\u2715", {1, 1}, {-40, -40}, {56, 56}, kCloseBack,
                           Color::white(), [network] { network->closeFullScreen(); })
                        .gameObject();
    fullScreen_->setActive(false);
}

void HouseAdPresenter::buildConsent(Transform& canvas) {
    Engine& e = engine();
    HouseAdNetwork* network = &network_;
    consent_ = &cover(e, canvas, "HouseConsent", kDim).gameObject();
    Image& box = image(e, consent_->transform(), "Box", {0.5f, 0.5f}, {0, 0}, {460, 380}, kBox, 24);
    Transform& b = box.transform();
    // The consent texts are the ones passed through translated(); the captions of the ads and the
    // debugger stay in English.
    translated(label(e, b, "Title", "Your privacy choices", {0.5f, 1}, {0, -50}, {420, 44}, 28, kInk)).bold =
        true;
    translated(label(e, b, "Body",
                     "We and our partners use data\nto show you ads and measure them.\nYou can change your "
                     "choice\nat any time in the settings.",
                     {0.5f, 0.5f}, {0, 10}, {420, 150}, 19, kInk));
    Button& ok = button(e, b, "ConsentOkButton", "OK", {0.5f, 0}, {0, 60}, {200, 64}, kBadge, kInk,
                        [network] { network->closeConsent(); });
    // button() creates the caption internally, so it is looked up among the children. The result
    // is dereferenced unchecked because button() always adds that Text.
    translated(*ok.gameObject().getComponentInChildren<Text>(true));
    consent_->setActive(false);
}

void HouseAdPresenter::buildDebugger(Transform& canvas) {
    Engine& e = engine();
    HouseAdNetwork* network = &network_;
    debugger_ = &cover(e, canvas, "HouseMediationDebugger", kDim).gameObject();
    Image& box = image(e, debugger_->transform(), "Box", {0.5f, 0.5f}, {0, 0}, {500, 780}, kBox, 20);
    Transform& b = box.transform();
    label(e, b, "Title", "Mediation Debugger", {0.5f, 1}, {0, -40}, {460, 44}, 28, kInk).bold = true;
    // One multi-line text holds the whole report, and showDebugger() rewrites it.
    debuggerText_ = &label(e, b, "Body", "", {0.5f, 0.5f}, {0, 10}, {460, 600}, 17, kInk, TextAlign::Left);
    button(e, b, "DebuggerCloseButton", "CLOSE", {0.5f, 0}, {0, 50}, {200, 60}, kBadge, kInk,
           [network] { network->closeDebugger(); });
    debugger_->setActive(false);
}

void HouseAdPresenter::onFrame() {
    // Has to run before the drawing below: it delivers the notifications that show, hide or
    // replace an ad, so the panels match this frame's state and not the last one's.
    network_.update();
    showBanner();
    showFullScreen();
    // The OK button clears the network's pending consent at once, so this hides the panel without
    // the handler touching it.
    consent_->setActive(network_.consentShown());
    showDebugger();
}

void HouseAdPresenter::showBanner() {
    const HouseAdNetwork::Unit* unit = network_.bannerOnScreen();
    banner_->setActive(unit != nullptr);
    if (!unit) {
        return;
    }
    // The banner is up all game long: repaint it only when its creative changes.
    const HouseCreative& creative = HouseCreative::byId(unit->ad.creativeIdentifier);
    // Compares addresses, which relies on byId() returning the same object for the same id. The
    // pointer survives hiding: a banner that comes back with the same creative is still painted
    // correctly, since nothing else writes to these elements.
    if (&creative == bannerCreative_) {
        return;
    }
    bannerCreative_ = &creative;
    bannerBack_->color = creative.background;
    bannerIcon_->color = creative.accent;
    // Takes the first byte of the title as the logo, so a title has to begin with a plain ASCII
    // character; half of a multi-byte one would not be valid text.
    bannerLogo_->text = std::string(1, creative.title[0]);
    bannerLogo_->color = creative.background;
    bannerTitle_->text = creative.title;
    bannerTagline_->text = creative.tagline;
}

void HouseAdPresenter::showFullScreen() {
    const auto& shown = network_.fullScreen();
    // An ad that was requested but not yet reported as displayed is not drawn, nor is one that is
    // closing, though both still occupy the network's slot.
    bool visible = shown && shown->visible && !shown->closing;
    fullScreen_->setActive(visible);
    if (!visible) {
        return;
    }
    // Unlike the banner, a full-screen ad is repainted each frame; it is up briefly and its
    // countdown changes anyway.
    const HouseCreative& creative = HouseCreative::byId(shown->ad.creativeIdentifier);
    card_->color = creative.background;
    art_->color = creative.accent;
    logo_->text = std::string(1, creative.title[0]);
    logo_->color = creative.background;
    title_->text = creative.title;
    tagline_->text = creative.tagline;
    bool rewarded = shown->format == HouseAdNetwork::Format::Rewarded;
    // Rounding up keeps the count honest: 4.2 s left reads 5, and 1 stays until the time is really
    // over.
    auto left = static_cast<int>(std::ceil(network_.fullScreenSecondsLeft()));
    if (rewarded) {
        countdown_->text = shown->rewardEarned ? "" : "Reward in " + std::to_string(left) + " s";
    } else {
        // At 0 the text empties in the same frame in which fullScreenClosable() turns true, so the
        // close button takes over from the countdown.
        countdown_->text = left > 0 ? "Close in " + std::to_string(left) : "";
    }
    // An interstitial gets the button after its countdown, a rewarded ad from the start.
    closeButton_->setActive(network_.fullScreenClosable());
    rewardEarned_->setActive(rewarded && shown->rewardEarned);
}

void HouseAdPresenter::showDebugger() {
    debugger_->setActive(network_.debuggerShown());
    // The report is rebuilt every frame while the panel is open, so load states and events update
    // live; when it is closed none of that string work is done.
    if (!network_.debuggerShown()) {
        return;
    }
    AdSdkConfiguration config = network_.sdkConfiguration();
    std::string body = std::string("SDK: ") + (network_.initialized() ? "initialised" : "not initialised") +
                       "\nCountry: " + config.countryCode +
                       "   Consent: " + geographyName(config.consentFlowUserGeography) + "\n\nAd units\n";
    // Gives one line per registered unit, in order of registration, such as "Banner  main: ready"
    // for a banner unit with the id main.
    for (const HouseAdNetwork::Unit& u : network_.units()) {
        body += std::string(formatName(u.format)) + "  " + u.id + ": " + stateName(u.state) + "\n";
    }
    body += "\nLast events\n";
    // Runs from oldest to newest; the network keeps the last 8 events, which bounds the length of
    // this part.
    for (const std::string& event : network_.lastEvents()) {
        body += event + "\n";
    }
    debuggerText_->text = body;
}

} // namespace lf
