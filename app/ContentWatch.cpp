#include "app/ContentWatch.hpp"

#include <algorithm>
#include <iostream>
#include <system_error>

#include "content/ContentData.hpp"
#include "content/scenes/SceneCatalog.hpp"
#include "content/ui/UiFactory.hpp"
#include "engine/core/Engine.hpp"
#include "engine/platform/Log.hpp"
#include "engine/storage/DataFile.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/rank/RandomOpponent.hpp"

namespace lf {

namespace {

// The files the stage scenes are built from.
constexpr const char* kWatched[] = {"stages.json", "waves.json", "heroes.json"};
// Over the game and its interface, under nothing but a shown ad.
constexpr int kBannerSortOrder = 2500;
constexpr size_t kBannerLines = 3;

} // namespace

ContentWatch::ContentWatch(std::filesystem::path dir, std::shared_ptr<const ContentData> data,
                           std::shared_ptr<const SoundBank> sounds)
    : dir_(std::move(dir)), data_(std::move(data)), sounds_(std::move(sounds)), seen_(scan()) {}

ContentWatch::Fingerprint ContentWatch::scan() const {
    Fingerprint print;
    for (const char* name : kWatched) {
        std::error_code ec;
        auto status = std::filesystem::status(dir_ / name, ec);
        if (ec || !std::filesystem::is_regular_file(status)) {
            print[name] = {-1, static_cast<long long>(status.type())};
            continue;
        }
        auto stamp = std::filesystem::last_write_time(dir_ / name, ec).time_since_epoch().count();
        auto size = std::filesystem::file_size(dir_ / name, ec);
        print[name] = {static_cast<long long>(stamp), ec ? -1 : static_cast<long long>(size)};
    }
    return print;
}

void ContentWatch::poll(Engine& engine, double wallSeconds) {
    if (endSearch_) {
        endSearch(engine);
    }
    if (wallSeconds < nextPoll_) {
        return;
    }
    nextPoll_ = wallSeconds + kPollSeconds;
    Fingerprint now = scan();
    if (now != seen_) {
        seen_ = std::move(now);
        settling_ = true;
        return;
    }
    if (settling_) {
        settling_ = false;
        takeIn(engine);
    }
}

void ContentWatch::takeIn(Engine& engine) {
    std::vector<Problem> problems;
    for (const char* name : kWatched) {
        auto loaded = DataFile::load(dir_ / name);
        if (const auto* error = std::get_if<DataFileError>(&loaded)) {
            problems.push_back({error->text(), bannerLines(*error)});
        }
    }
    // Values out of range are reported as at start and replaced; only a file that does not read
    // keeps the old values, since its built-in ones would change everything at once.
    std::shared_ptr<const ContentData> data;
    if (problems.empty()) {
        Log scratch;
        data = std::make_shared<const ContentData>(ContentData::load(dir_, scratch));
        for (const LogEntry& entry : scratch.entries()) {
            if (entry.level == LogLevel::Error) {
                engine.log().notice(entry.text);
            }
        }
        if (!data->problem.empty()) {
            problems.push_back({data->problem, {data->problem}});
        }
    }
    std::vector<std::string> texts;
    for (const Problem& problem : problems) {
        // Said once while it lasts, not at every poll.
        if (std::find(problems_.begin(), problems_.end(), problem.text) == problems_.end()) {
            engine.log().notice(problem.text + "; the stage plays on with the values it had");
        }
        texts.push_back(problem.text);
    }
    problems_ = std::move(texts);
    showBanner(engine, problems);
    if (problems_.empty()) {
        restart(engine, std::move(data));
    }
}

void ContentWatch::restart(Engine& engine, std::shared_ptr<const ContentData> data) {
    retired_ = std::exchange(data_, std::move(data));
    engine.clearScenes();
    SceneCatalog::registerAll(engine, data_, sounds_);
    int scene = engine.activeSceneIndex();
    // A stage that is gone from the ring goes back through the boot scene, which repairs the number.
    engine.loadScene(scene >= 1 && scene < engine.sceneCount() ? scene : 0);
    ++restarts_;
    endSearch_ = true;
    std::string line = "Content changed in " + dir_.string() + ": the stage restarts with the new values";
    engine.log().info(line);
    if (!engine.log().echo()) {
        std::cout << line << std::endl;
    }
}

void ContentWatch::endSearch(Engine& engine) {
    // The restarted scene's versus screen would hide the new values for seconds.
    if (engine.sceneLoadPending()) {
        return;
    }
    for (RandomOpponent* versus : engine.findComponents<RandomOpponent>()) {
        versus->EndSearch();
    }
    endSearch_ = false;
}

std::vector<std::string> ContentWatch::bannerLines(const DataFileError& error) {
    // The folder is the one the designer is editing; the file's own name says enough.
    std::string where = error.file.filename().string();
    if (error.line > 0) {
        where += ": line " + std::to_string(error.line) + ", column " + std::to_string(error.column);
    }
    return {where, error.what};
}

void ContentWatch::showBanner(Engine& engine, const std::vector<Problem>& problems) {
    if (!banner_) {
        UiFactory ui(engine);
        banner_ = &ui.canvas(kBannerName, kBannerSortOrder);
        engine.dontDestroyOnLoad(*banner_);
        Image& strip = ui.panel(banner_->transform(), "Strip", {0.5f, 1}, {0, -70}, {520, 120},
                                Color{0.55f, 0.08f, 0.08f, 0.92f}, 10);
        strip.raycastTarget = false;
        for (size_t i = 0; i < kBannerLines; ++i) {
            Text& line = ui.text(strip.transform(), "Line" + std::to_string(i), "", {0.5f, 1},
                                 {0, -22.0f - 36.0f * static_cast<float>(i)}, {500, 32}, i == 0 ? 20 : 16);
            line.bold = i == 0;
            bannerLines_.push_back(&line);
        }
    }
    // The first problem in two lines (where, then what), the next ones below.
    std::vector<std::string> lines;
    for (const Problem& problem : problems) {
        lines.insert(lines.end(), problem.lines.begin(), problem.lines.end());
    }
    for (size_t i = 0; i < bannerLines_.size(); ++i) {
        bannerLines_[i]->text = i < lines.size() ? lines[i] : "";
    }
    banner_->setActive(!problems.empty());
}

} // namespace lf
