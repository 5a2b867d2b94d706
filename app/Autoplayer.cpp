/*
 * Plays by pressing at most one button per frame, chosen by a fixed order of precedence.
 * beforeFrame deals with a full-screen ad first, then the end-of-stage buttons, then shopping, and
 * last the boost; an ad ends the turn even when nothing was pressed. Presses go through
 * pressIfInteractable, which counts those that ButtonTap accepts. Apart from the ad, each kind of
 * press waits for its own next moment of game time.
 */
#include "app/Autoplayer.hpp"

#include <cstdlib>
#include <limits>
#include <string>

#include "app/ButtonTap.hpp"
#include "engine/core/Engine.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace lf {

namespace {

// Reads a price as shown ("15", "1.2K", "3M") back into a number.
double shownNumber(const std::string& text) {
    // A missing price ranks as infinitely dear, so shop passes the button over.
    if (text.empty()) {
        return std::numeric_limits<double>::infinity();
    }
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use: "1.2K" gives 1.2 with end at the K, hence
    // 1200.
    switch (end && *end ? *end : ' ') {
    case 'K':
        return v * 1e3;
    case 'M':
        return v * 1e6;
    case 'B':
        return v * 1e9;
    case 'T':
        return v * 1e12;
    default:
        return v;
    }
}

double priceOf(GameObject& button) {
    Transform* footer = button.transform().find("Footer");
    if (!footer || !footer->gameObject().activeSelf()) {
        return std::numeric_limits<double>::infinity();
    }
    Transform* label = footer->find("Price");
    auto* text = label ? label->gameObject().getComponent<Text>() : nullptr;
    return text ? shownNumber(text->text) : std::numeric_limits<double>::infinity();
}

} // namespace

bool Autoplayer::pressIfInteractable(Engine& engine, GameObject* object) {
    if (!ButtonTap::press(engine, object)) {
        return false;
    }
    ++presses_;
    return true;
}

bool Autoplayer::press(Engine& engine, const char* objectName) {
    return pressIfInteractable(engine, engine.findObject(objectName));
}

bool Autoplayer::shop(Engine& engine) {
    GameObject* cheapest = nullptr;
    double best = std::numeric_limits<double>::infinity();
    for (const char* name : {"EnemyLevelButton", "AttackSpeedButton", "NewHeroButton"}) {
        GameObject* object = engine.findObject(name);
        auto* button = object ? object->getComponent<Button>() : nullptr;
        if (!button || !button->interactable) {
            continue;
        }
        double price = priceOf(*object);
        // The strict comparison leaves an infinite price unchosen and gives a tie to the button
        // named earlier. With no candidate, cheapest stays null and the press below returns false.
        if (price < best) {
            best = price;
            cheapest = object;
        }
    }
    return pressIfInteractable(engine, cheapest);
}

bool Autoplayer::handleFullScreenAd(Engine& engine) {
    if (!engine.findObject("HouseFullScreenAd")) {
        return false;
    }
    // A person waits out a rewarded ad's countdown to get the reward, and leaves any other ad as
    // soon as it can be closed.
    GameObject* countdown = engine.findObject("AdCountdown");
    auto* label = countdown ? countdown->getComponent<Text>() : nullptr;
    bool rewardRunning = label && label->text.rfind("Reward in", 0) == 0;
    if (!rewardRunning) {
        press(engine, "AdCloseButton");
    }
    return true;
}

void Autoplayer::beforeFrame(Engine& engine) {
    // Done before the ad check, so the pointer is also let go on frames that return early.
    engine.input().releasePointer();
    if (handleFullScreenAd(engine)) {
        return;
    }
    double now = engine.time().time;
    // Panels that end a stage or a run come first; a person would not tap behind them.
    for (const char* name : {"NextStageButton", "NextMatchButton", "RetryButton", "NextButton"}) {
        if (now >= nextEndPress_ && press(engine, name)) {
            nextEndPress_ = now + kAfterEndPressSeconds;
            return;
        }
    }
    if (shopping && now >= nextShopping_) {
        // The moment moves on whether or not something is bought, so a fruitless look at the shop
        // is not repeated on the next frame.
        nextShopping_ = now + kShoppingEverySeconds;
        if (shop(engine)) {
            return;
        }
    }
    if (boosting && now >= nextTap_) {
        // Counted from now, not from the planned moment, so a long frame is not followed by a
        // burst of catch-up taps.
        nextTap_ = now + 1.0 / kTapsPerSecond;
        press(engine, "BoostButton");
    }
}

} // namespace lf
