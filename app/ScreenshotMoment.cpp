/*
 * Saves the screenshot either from beforeFrame, the first time the named object is active, or from
 * finish when no object was named. beforeFrame keeps the outcome in two flags, so a failed write
 * is not tried again and finish only passes the result on.
 */
#include "app/ScreenshotMoment.hpp"

#include <iostream>

#include "app/window/DrawStats.hpp"
#include "app/window/Screenshot.hpp"
#include "engine/core/Engine.hpp"

namespace lf {

ScreenshotMoment::ScreenshotMoment(std::string object, std::filesystem::path file)
    : object_(std::move(object)), file_(std::move(file)) {}

void ScreenshotMoment::beforeFrame(Engine& engine) {
    // While a scene load is pending, the object found could belong to the scene about to go.
    if (file_.empty() || object_.empty() || taken_ || failed_ || engine.sceneLoadPending()) {
        return;
    }
    GameObject* shown = engine.findObject(object_);
    if (shown && shown->activeInHierarchy()) {
        failed_ = !take(engine);
        taken_ = !failed_;
    }
}

bool ScreenshotMoment::finish(Engine& engine) {
    if (file_.empty() || taken_) {
        return true;
    }
    // take has already printed the reason.
    if (failed_) {
        return false;
    }
    if (!object_.empty()) {
        std::cerr << "lanternfall: " << object_ << " never showed, so no screenshot was taken\n";
        return false;
    }
    return take(engine);
}

bool ScreenshotMoment::take(Engine& engine) {
    DrawStats frame;
    if (saveScreenshot(engine, file_, kScreenshotWidth, kScreenshotHeight, &frame)) {
        if (printDrawStats) {
            std::cout << frame.describe(0) << std::endl;
        }
        return true;
    }
    std::cerr << "lanternfall: could not write the screenshot " << file_ << "\n";
    return false;
}

} // namespace lf
