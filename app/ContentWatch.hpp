#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lf {

class Engine;
class ContentData;
class GameObject;
struct DataFileError;
class Text;
struct SoundBank;

// Watches the designers' data folder while the window plays (--watch). A change that reads
// restarts the current stage with the new values (the run file keeps the coins and levels); a
// file that does not read shows why (file, line, column) in a banner over the game, which plays
// on with the values it had until the file is mended. The kit's kit.json is read at start only.
class ContentWatch {
public:
    static constexpr double kPollSeconds = 0.25;
    static constexpr const char* kBannerName = "ContentProblemBanner";

    // data: the values the scenes were built from, kept alive while those scenes may still run.
    ContentWatch(std::filesystem::path dir, std::shared_ptr<const ContentData> data,
                 std::shared_ptr<const SoundBank> sounds);

    // Called before each frame with a wall clock in seconds. A change is taken in once the
    // files have stayed the same for one poll, so an editor's save in several writes counts once.
    void poll(Engine& engine, double wallSeconds);

    // Why the files do not read now, one line a file as the terminal shows it; empty when all read.
    const std::vector<std::string>& problems() const { return problems_; }
    int restarts() const { return restarts_; }

private:
    using Fingerprint = std::map<std::string, std::pair<long long, long long>>;

    Fingerprint scan() const;
    void takeIn(Engine& engine);
    void restart(Engine& engine, std::shared_ptr<const ContentData> data);
    struct Problem {
        std::string text;               // the line said on the terminal
        std::vector<std::string> lines; // what the banner shows of it
    };
    static std::vector<std::string> bannerLines(const DataFileError& error);
    void showBanner(Engine& engine, const std::vector<Problem>& problems);
    void endSearch(Engine& engine);

    std::filesystem::path dir_;
    std::shared_ptr<const ContentData> data_;
    // The values before the last restart: the old scene runs until the next frame's load.
    std::shared_ptr<const ContentData> retired_;
    std::shared_ptr<const SoundBank> sounds_;
    Fingerprint seen_;
    bool settling_ = false;
    double nextPoll_ = 0;
    std::vector<std::string> problems_;
    int restarts_ = 0;
    bool endSearch_ = false;
    GameObject* banner_ = nullptr;
    std::vector<Text*> bannerLines_;
};

} // namespace lf
