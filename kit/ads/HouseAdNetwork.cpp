/*
 * Simulates an ad SDK on a frame tick: requests change a unit's LoadState at once, while what
 * listeners hear is queued by post() and delivered at the end of an update(). A unit goes from
 * Idle to Loading, then after a random latency to Ready or back to Idle, and a shown full-screen
 * one through Showing to Idle again. fullScreen_ is the single slot that interstitials and
 * rewarded ads compete for; bannerShown_ names the one banner on screen. initializeSdk() has to
 * come first, since it creates the presenter that drives update().
 */
#include "kit/ads/HouseAdNetwork.hpp"

#include <algorithm>
#include <cstdio>

#include "engine/core/Engine.hpp"
#include "engine/platform/Log.hpp"
#include "kit/ads/HouseAdPresenter.hpp"
#include "kit/ads/HouseCreative.hpp"

namespace lf {

namespace {

// kNoFill and kNotInitialised travel with loadFailed, kDisplayFailed with displayFailed. The
// display failures share one code and differ just in their message.
constexpr int kNoFill = 204;
constexpr int kDisplayFailed = -23;
constexpr int kNotInitialised = -5;
constexpr const char* kNetworkName = "House";

const char* formatName(HouseAdNetwork::Format format) {
    switch (format) {
    case HouseAdNetwork::Format::Banner:
        return "banner";
    case HouseAdNetwork::Format::Interstitial:
        return "interstitial";
    case HouseAdNetwork::Format::Rewarded:
        return "rewarded";
    }
    return "?";
}

} // namespace

// Latency, fill, creative choice and display failure all draw from random_, so adding, removing or
// reordering a draw changes every later outcome of a seeded run.
HouseAdNetwork::HouseAdNetwork(Engine& engine, HouseAdSettings settings, uint64_t seed)
    : engine_(engine), settings_(std::move(settings)), random_(seed) {}

double HouseAdNetwork::now() const {
    return engine_.time().unscaledTime;
}

bool HouseAdNetwork::rolls(double rate) {
    // Always one draw, so a rate of 0 or 1 keeps the stream where other rates would leave it.
    return random_.value() < rate;
}

// Keeps the event for the debugger whatever the log settings are; the stamp is the time of this
// call, which for a posted event is its delivery and not its request.
void HouseAdNetwork::note(const std::string& event) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%.1f s ", now());
    events_.push_back(stamp + event);
    while (events_.size() > kEventsKept) {
        events_.pop_front();
    }
    // Muting takes the exact value "true" and overrides verbose_; with the key unset, verbose_
    // alone decides.
    auto quiet = extras_.find("disable_all_logs");
    if (verbose_ && (quiet == extras_.end() || quiet->second != "true")) {
        engine_.log().info("[HouseAds] " + event);
    }
}

void HouseAdNetwork::forcedFault(const std::string& what) {
    // Testers asked for the fault, so they see each one whatever the SDK's own logging says.
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, " (%.1f s)", now());
    engine_.log().info("[HouseAds] forced fault: " + what + stamp);
}

// The event is noted just before its listeners run, so anything they cause is listed after it.
void HouseAdNetwork::post(std::string event, std::function<void()> deliver) {
    queue_.push_back([this, event = std::move(event), deliver = std::move(deliver)] {
        note(event);
        deliver();
    });
}

void HouseAdNetwork::setExtraParameter(const std::string& key, const std::string& value) {
    extras_[key] = value;
}

void HouseAdNetwork::initializeSdk() {
    if (started_) {
        return;
    }
    // The -1 never passes the "above 0" test in update(), so initialisation stays pending for
    // good. With initFrames at 3, the third update() sets initialized_ and delivers sdkInitialized
    // in that same call.
    started_ = true;
    // A fault that keeps the SDK from ever starting: no "initialised", so no ads.
    framesToInit_ = settings_.fault == HouseAdFault::NeverInit ? -1 : settings_.initFrames;
    if (settings_.fault == HouseAdFault::NeverInit) {
        forcedFault("the SDK will never report that it is initialised");
    }
    GameObject& host = engine_.createObject("HouseAds");
    engine_.dontDestroyOnLoad(host);
    presenter_ = &host.addComponent<HouseAdPresenter>(*this);
    note("sdk starting");
}

AdSdkConfiguration HouseAdNetwork::sdkConfiguration() const {
    return {settings_.countryCode, settings_.consentGeography};
}

void HouseAdNetwork::showConsentFlowForExistingUser(std::function<void()> onCompleted) {
    // A non-null consentDone_ is also what consentShown() reports, so a missing callback is
    // replaced by an empty one; otherwise the panel would not open.
    consentDone_ = onCompleted ? std::move(onCompleted) : [] {};
}

void HouseAdNetwork::closeConsent() {
    if (!consentDone_) {
        return;
    }
    // The exchange clears the flag at once, so the panel goes away and a second tap finds nothing
    // to close, while the callback itself waits for the next update().
    post("consent flow closed", std::exchange(consentDone_, nullptr));
}

// Finds the unit or registers it; a known id keeps the format it was first given. Adding a unit
// may reallocate units_, which invalidates references and pointers to the others, so queued
// callbacks capture the id and look the unit up again.
HouseAdNetwork::Unit& HouseAdNetwork::unit(const std::string& id, Format format) {
    for (Unit& u : units_) {
        if (u.id == id) {
            return u;
        }
    }
    Unit& u = units_.emplace_back();
    u.id = id;
    u.format = format;
    return u;
}

const HouseAdNetwork::Unit* HouseAdNetwork::findUnit(const std::string& id) const {
    for (const Unit& u : units_) {
        if (u.id == id) {
            return &u;
        }
    }
    return nullptr;
}

AdFormatNotifications& HouseAdNetwork::notificationsOf(Format format) {
    switch (format) {
    case Format::Banner:
        return banner;
    case Format::Interstitial:
        return interstitial;
    case Format::Rewarded:
        break;
    }
    return rewarded;
}

// Takes one draw from the random stream for the creative. The placement is the unit's current one,
// so a banner placement changed later counts from the next load; full-screen ads get theirs when
// they are shown.
AdInfo HouseAdNetwork::makeAd(const Unit& u) {
    auto creatives = HouseCreative::all();
    const HouseCreative& creative = creatives[random_.range(0, static_cast<int>(creatives.size()))];
    AdInfo ad;
    ad.adUnitIdentifier = u.id;
    ad.networkName = kNetworkName;
    ad.networkPlacement = u.id + "-slot";
    ad.placement = u.placement;
    ad.creativeIdentifier = creative.id;
    ad.revenue = u.format == Format::Banner         ? settings_.bannerRevenue
                 : u.format == Format::Interstitial ? settings_.interstitialRevenue
                                                    : settings_.rewardedRevenue;
    return ad;
}

void HouseAdNetwork::load(const std::string& adUnit, Format format) {
    Unit& u = unit(adUnit, format);
    // The unit is registered by now, so the debugger lists it, but it stays Idle and has to be
    // requested again after initialisation.
    if (!initialized_) {
        post(std::string(formatName(format)) + " load failed: sdk not initialised", [this, adUnit, format] {
            notificationsOf(format).loadFailed.invoke(adUnit,
                                                      AdErrorInfo{kNotInitialised, "SDK not initialised"});
        });
        return;
    }
    // A request for a unit that is loading, ready or showing is dropped without a notification;
    // the load already under way will report for both.
    if (u.state != LoadState::Idle) {
        return;
    }
    u.state = LoadState::Loading;
    // Spreads loads between half and one and a half times the configured latency: with 2 s, the ad
    // is due 1 to 3 s from now.
    u.dueAt = now() + settings_.loadLatencySeconds * random_.range(0.5f, 1.5f);
}

void HouseAdNetwork::finishLoad(Unit& u) {
    // The roll stands first so that its draw is taken even under the Load fault; swapped, the
    // short circuit would skip it and shift the seeded stream.
    bool filled = rolls(settings_.fillRate) && settings_.fault != HouseAdFault::Load;
    std::string id = u.id;
    Format format = u.format;
    if (format == Format::Banner) {
        // Banners look after themselves: a failed load is tried again at the next refresh.
        u.dueAt = now() + settings_.bannerRefreshSeconds;
    }
    if (settings_.fault == HouseAdFault::Load) {
        forcedFault(std::string(formatName(format)) + " load failed for " + id);
    }
    // u.ad is left as it was, so a banner whose refresh found no fill goes on showing its previous
    // creative.
    if (!filled) {
        u.state = LoadState::Idle;
        post(std::string(formatName(format)) + " load failed: no fill", [this, id, format] {
            notificationsOf(format).loadFailed.invoke(id, AdErrorInfo{kNoFill, "No fill"});
        });
        return;
    }
    u.state = LoadState::Ready;
    u.ad = makeAd(u);
    AdInfo ad = u.ad;
    // A banner earns per completed load, and just when it is the one on screen at that moment;
    // showBanner() itself pays nothing. Full-screen ads earn when they are displayed.
    bool impression = format == Format::Banner && bannerShown_ == id;
    post(std::string(formatName(format)) + " loaded: " + ad.creativeIdentifier,
         [this, id, format, ad, impression] {
             notificationsOf(format).loaded.invoke(id, ad);
             if (impression) {
                 ++impressions_;
                 notificationsOf(format).revenuePaid.invoke(id, ad);
             }
         });
}

void HouseAdNetwork::createBanner(const std::string& adUnit, BannerPosition) {
    Unit& u = unit(adUnit, Format::Banner);
    // Before initialisation the banner is registered but stays Idle with dueAt at 0, which
    // update() never refreshes, so it loads only if it is created again once the SDK is up.
    if (u.state == LoadState::Idle && initialized_) {
        u.state = LoadState::Loading;
        u.dueAt = now() + settings_.loadLatencySeconds * random_.range(0.5f, 1.5f);
    }
}

void HouseAdNetwork::setBannerPlacement(const std::string& adUnit, const std::string& placement) {
    unit(adUnit, Format::Banner).placement = placement;
}

void HouseAdNetwork::showBanner(const std::string& adUnit) {
    // An id that was never registered is ignored. Showing a second banner replaces the first, and
    // a hidden banner still keeps refreshing.
    if (findUnit(adUnit)) {
        bannerShown_ = adUnit;
    }
}

void HouseAdNetwork::hideBanner(const std::string& adUnit) {
    if (bannerShown_ == adUnit) {
        bannerShown_.clear();
    }
}

const HouseAdNetwork::Unit* HouseAdNetwork::bannerOnScreen() const {
    const Unit* u = bannerShown_.empty() ? nullptr : findUnit(bannerShown_);
    // Judged by the creative and not by LoadState, so the banner stays up while its refresh is
    // loading. The pointer leads into units_ and should not be kept across frames.
    return u && !u->ad.creativeIdentifier.empty() ? u : nullptr;
}

void HouseAdNetwork::clickBanner() {
    if (const Unit* u = bannerOnScreen()) {
        std::string id = u->id;
        AdInfo ad = u->ad;
        post("banner clicked", [this, id, ad] { banner.clicked.invoke(id, ad); });
    }
}

bool HouseAdNetwork::isInterstitialReady(const std::string& adUnit) const {
    const Unit* u = findUnit(adUnit);
    return u && u->format == Format::Interstitial && u->state == LoadState::Ready;
}

bool HouseAdNetwork::isRewardedAdReady(const std::string& adUnit) const {
    const Unit* u = findUnit(adUnit);
    return u && u->format == Format::Rewarded && u->state == LoadState::Ready;
}

void HouseAdNetwork::showInterstitial(const std::string& adUnit, const std::string& placement,
                                      const std::string&) {
    showFullScreen(adUnit, Format::Interstitial, placement);
}

void HouseAdNetwork::showRewardedAd(const std::string& adUnit, const std::string& placement,
                                    const std::string&) {
    showFullScreen(adUnit, Format::Rewarded, placement);
}

void HouseAdNetwork::failDisplay(const std::string& adUnit, Format format, const std::string& why) {
    post(std::string(formatName(format)) + " display failed: " + why, [this, adUnit, format, why] {
        notificationsOf(format).displayFailed.invoke(adUnit, AdErrorInfo{kDisplayFailed, why}, AdInfo{});
    });
}

void HouseAdNetwork::showFullScreen(const std::string& adUnit, Format format, const std::string& placement) {
    // Searches by hand instead of calling unit(), which would register an unknown id as a side
    // effect.
    auto it = std::find_if(units_.begin(), units_.end(), [&](const Unit& u) { return u.id == adUnit; });
    if (it == units_.end() || it->format != format || it->state != LoadState::Ready) {
        failDisplay(adUnit, format, "no ad ready");
        return;
    }
    if (fullScreen_) {
        failDisplay(adUnit, format, "another ad is on screen");
        return;
    }
    // As with the fill, the roll comes before the fault test so that the draw is always taken
    // here. The two refusals above return without a draw.
    if (rolls(settings_.displayFailureRate) || settings_.fault == HouseAdFault::Display) {
        if (settings_.fault == HouseAdFault::Display) {
            forcedFault(std::string(formatName(format)) + " display failed for " + adUnit);
        }
        // The ad is spent either way; the caller loads the next one.
        it->state = LoadState::Idle;
        it->ad = {};
        failDisplay(adUnit, format, "the creative did not render");
        return;
    }
    it->state = LoadState::Showing;
    AdInfo ad = it->ad;
    ad.placement = placement;
    // The slot is taken now, before "displayed" is delivered, so a second show in the same frame
    // is refused. The callback may dereference it unchecked: emptying the slot needs a close, and
    // a close needs visible to be true.
    fullScreen_ = FullScreen{adUnit, format, ad};
    post(std::string(formatName(format)) + " displayed: " + ad.creativeIdentifier,
         [this, adUnit, format, ad] {
             fullScreen_->visible = true;
             fullScreen_->shownAt = now();
             ++impressions_;
             notificationsOf(format).displayed.invoke(adUnit, ad);
             notificationsOf(format).revenuePaid.invoke(adUnit, ad);
         });
}

double HouseAdNetwork::fullScreenSecondsLeft() const {
    if (!fullScreen_ || !fullScreen_->visible) {
        return 0;
    }
    double length = fullScreen_->format == Format::Rewarded ? settings_.rewardedSeconds
                                                            : settings_.interstitialCloseAfterSeconds;
    // With a rewarded length of 15 s and the ad shown at 100.0, 10.5 s are left at 104.5; past
    // 115.0 the result stays at 0.
    return std::max(0.0, length - (now() - fullScreen_->shownAt));
}

bool HouseAdNetwork::fullScreenClosable() const {
    if (!fullScreen_ || !fullScreen_->visible || fullScreen_->closing) {
        return false;
    }
    // A rewarded ad may be left at any time, giving up its reward.
    return fullScreen_->format == Format::Rewarded || fullScreenSecondsLeft() <= 0;
}

void HouseAdNetwork::closeFullScreen() {
    if (!fullScreenClosable()) {
        return;
    }
    // From here on further closes and clicks are ignored and update() grants no reward, although
    // the ad keeps its slot until "hidden" is delivered.
    fullScreen_->closing = true;
    FullScreen shown = *fullScreen_;
    post(std::string(formatName(shown.format)) + " hidden", [this, shown] {
        // The unit and the slot are freed before the listeners run, so a handler of "hidden" can
        // load the next ad or show another one right away.
        for (Unit& u : units_) {
            if (u.id == shown.unit) {
                u.state = LoadState::Idle;
                u.ad = {};
            }
        }
        fullScreen_.reset();
        notificationsOf(shown.format).hidden.invoke(shown.unit, shown.ad);
    });
}

void HouseAdNetwork::clickFullScreen() {
    if (!fullScreen_ || !fullScreen_->visible || fullScreen_->closing) {
        return;
    }
    FullScreen shown = *fullScreen_;
    post(std::string(formatName(shown.format)) + " clicked",
         [this, shown] { notificationsOf(shown.format).clicked.invoke(shown.unit, shown.ad); });
}

void HouseAdNetwork::closeUnattended() {
    if (!closesUnattended || !fullScreen_ || !fullScreen_->visible || fullScreen_->closing) {
        return;
    }
    // fullScreenClosable() would not do here: it is true for a rewarded ad from its first moment,
    // which would close it before the reward.
    bool ranItsLength =
        fullScreen_->format == Format::Rewarded ? fullScreen_->rewardEarned : fullScreenSecondsLeft() <= 0;
    if (ranItsLength) {
        closeFullScreen();
    }
}

void HouseAdNetwork::update() {
    // Before this frame's reward, so a rewarded ad's reward is delivered a frame ahead of its close.
    closeUnattended();
    if (framesToInit_ > 0 && --framesToInit_ == 0) {
        initialized_ = true;
        AdSdkConfiguration config = sdkConfiguration();
        post("sdk initialised", [this, config] { sdkInitialized.invoke(config); });
    }
    double t = now();
    // finishLoad() only queues notifications. Were listeners called inside this loop, one that
    // requests a new ad unit could grow units_ and break the iteration.
    for (Unit& u : units_) {
        if (u.state == LoadState::Loading && t >= u.dueAt) {
            // A banner's dueAt serves twice, as the end of a load and then as the next refresh, so
            // the state tells which is meant. Idle full-screen units are not retried here; their
            // caller has to load again.
            finishLoad(u);
        } else if (u.format == Format::Banner && u.state != LoadState::Loading && u.dueAt > 0 &&
                   t >= u.dueAt) {
            u.state = LoadState::Loading;
            u.dueAt = t + settings_.loadLatencySeconds * random_.range(0.5f, 1.5f);
        }
    }
    if (fullScreen_ && fullScreen_->visible && fullScreen_->format == Format::Rewarded &&
        !fullScreen_->rewardEarned && !fullScreen_->closing && fullScreenSecondsLeft() <= 0) {
        // Set before queueing so that the reward is granted once per ad; a player who closed
        // earlier has closing set and gets none.
        fullScreen_->rewardEarned = true;
        FullScreen shown = *fullScreen_;
        post("rewarded reward earned", [this, shown] {
            rewarded.receivedReward.invoke(shown.unit, AdReward{"coins", 1}, shown.ad);
        });
    }
    // Delivers a batch taken out of the queue: what listeners post meanwhile waits for the next
    // update(). A handler that answers a failed load by loading again therefore retries once a
    // frame instead of looping here.
    auto due = std::move(queue_);
    queue_.clear();
    for (auto& deliver : due) {
        deliver();
    }
}

} // namespace lf
