/*
 * Makes timed requests for full-screen ads and reports what follows. The constructor orders the
 * requests by game time; beforeFrame then sends off those that have fallen due and compares the
 * ad's visibility with what it was before. Report lines therefore come from three places: the
 * request itself, the rewarded ad's callback and a change of visibility.
 */
#include "app/AdRequestSchedule.hpp"

#include <algorithm>
#include <cstdio>

#include "engine/core/Engine.hpp"
#include "kit/ads/AdsManager.hpp"
#include "kit/core/BKManager.hpp"

namespace lf {

namespace {

std::string clock(const Engine& engine) {
    char text[32];
    std::snprintf(text, sizeof text, "[%.1f s] ", engine.time().time);
    return text;
}

AdsManager* ads() {
    return BKManager::instance ? BKManager::instance->adsManager : nullptr;
}

} // namespace

AdRequestSchedule::AdRequestSchedule(std::vector<ShowAdRequest> requests, Report report)
    : pending_(std::move(requests)), report_(std::move(report)) {
    // Requests for the same moment keep the order they were given in, which a plain sort would not
    // promise.
    std::stable_sort(pending_.begin(), pending_.end(), [](const ShowAdRequest& a, const ShowAdRequest& b) {
        return a.gameSeconds < b.gameSeconds;
    });
}

void AdRequestSchedule::beforeFrame(Engine& engine) {
    // The small tolerance lets a clock summed from fractions, such as 4.9999999999, still count as
    // 5.
    while (!pending_.empty() && engine.time().time >= pending_.front().gameSeconds - 1e-9) {
        ShowAdRequest next = pending_.front();
        pending_.erase(pending_.begin());
        request(engine, next);
    }
    watchScreen(engine);
}

void AdRequestSchedule::request(Engine& engine, const ShowAdRequest& r) {
    AdsManager* controller = ads();
    if (!controller) {
        report_(clock(engine) + "no advertising controller; request skipped");
        return;
    }
    if (r.format == ShowAdRequest::Format::Interstitial) {
        bool shown = controller->ShowInterstitial();
        report_(clock(engine) + "interstitial requested: " + (shown ? "showing" : "none shown"));
        return;
    }
    // The callback can run after this function has returned, so it holds its own copy of the
    // report function and a pointer to the engine, which must still exist then.
    Engine* e = &engine;
    Report report = report_;
    bool shown = controller->ShowRewarded([e, report](bool rewarded) {
        report(clock(*e) + "rewarded ad answered: reward " + (rewarded ? "granted" : "not granted"));
    });
    report_(clock(engine) + "rewarded requested: " + (shown ? "showing" : "none shown"));
}

void AdRequestSchedule::watchScreen(Engine& engine) {
    AdsManager* controller = ads();
    bool visible = controller && controller->IsInterstitialOrRewardedVisible();
    if (visible == onScreen_) {
        return;
    }
    onScreen_ = visible;
    if (visible) {
        // Both clocks are noted so that closing can compare them: real time 40 to 45 with game
        // time held at 12 gives 5.0 s on screen and 0.0 s moved.
        shownAtRealSeconds_ = engine.time().unscaledTime;
        shownAtGameSeconds_ = engine.time().time;
        report_(clock(engine) + (controller->interstitialVisible() ? "interstitial" : "rewarded ad") +
                " on screen; game clock frozen");
        return;
    }
    char text[128];
    std::snprintf(text, sizeof text,
                  "full-screen ad closed after %.1f s on screen; the game clock moved %.1f s",
                  engine.time().unscaledTime - shownAtRealSeconds_, engine.time().time - shownAtGameSeconds_);
    report_(clock(engine) + text);
}

} // namespace lf
