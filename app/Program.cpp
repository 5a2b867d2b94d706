/*
 * Turns the command line into one run of the game and an exit code. Program::run settles the
 * options first, then claims the data folder, loads the content, registers the scenes and the kit
 * with the engine, and loads scene 0. The headless runner and the window then drive the same
 * beforeFrame function, which feeds taps, screenshots and quit requests to the engine. Afterwards
 * the screenshot is finished, Program::quit does the last save, and the summary is printed.
 * Failures during set-up return at once, without passing through Program::quit.
 */
#include "app/Program.hpp"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "app/AdRequestSchedule.hpp"
#include "app/Autoplayer.hpp"
#include "app/CommandLine.hpp"
#include "app/ContentWatch.hpp"
#include "app/HeadlessRunner.hpp"
#include "app/PressSchedule.hpp"
#include "app/QuitSignals.hpp"
#include "app/ScreenshotMoment.hpp"
#include "app/StandardStreams.hpp"
#include "app/StartPage.hpp"
#include "app/Summary.hpp"
#include "app/window/WindowMode.hpp"
#include "content/ContentData.hpp"
#include "content/audio/SoundBank.hpp"
#include "content/kit/KitTemplate.hpp"
#include "content/scenes/SceneCatalog.hpp"
#include "engine/core/Engine.hpp"
#include "engine/platform/Device.hpp"
#include "engine/platform/Log.hpp"
#include "engine/storage/DataFolder.hpp"
#include "engine/storage/PrefsStore.hpp"
#include "kit/ads/HouseAdNetwork.hpp"
#include "kit/core/BKBootstrapper.hpp"
#include "kit/core/BKConfig.hpp"
#include "kit/core/BKManager.hpp"
#include "kit/i18n/I18nManager.hpp"
#include "kit/i18n/I18nResourcesManager.hpp"

namespace lf {

namespace {

constexpr double kDefaultHeadlessSeconds = 60;

// Counts from the steady clock's arbitrary start, so only the difference between two readings
// means anything; setting the system clock does not disturb it.
double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A folder named on the command line wins. Otherwise the search starts from the running
// executable, and where /proc/self/exe cannot be read the default folder is used.
std::filesystem::path contentDirFor(const CommandLine& options) {
    if (!options.contentDir.empty()) {
        return options.contentDir;
    }
    std::error_code ec;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? ContentData::defaultDir() : ContentData::findDir(executable);
}

// The language tables and icons live in "resources" beside the data folder (the source tree and an
// installed copy alike), else where the build found them.
std::filesystem::path resourceDirFor(const std::filesystem::path& contentDir) {
    std::filesystem::path dir = contentDir.lexically_normal();
    if (!dir.has_filename()) {
        dir = dir.parent_path(); // "data/" names the same folder as "data"
    }
    // For example, "/opt/game/data" leads to "/opt/game/resources", and a bare "data" to
    // "resources" in the working folder.
    std::filesystem::path beside = dir.parent_path() / "resources";
    std::error_code ec;
    // With ec passed in, a folder that cannot be examined counts as absent instead of throwing.
    return std::filesystem::is_directory(beside, ec) ? beside : KitTemplate::defaultResourceDir();
}

// Data problems are shown even without --verbose: a designer should not have to ask for them.
void showContentProblems(const Log& log, size_t from) {
    if (log.echo()) {
        return;
    }
    for (size_t i = from; i < log.entries().size(); ++i) {
        if (log.entries()[i].level == LogLevel::Error) {
            std::cerr << "lanternfall: " << log.entries()[i].text << "\n";
        }
    }
}

// A language asked for by name that shows English says why, in one line.
void sayWhyEnglish(const I18nManager& i18n, const std::string& code) {
    if (!i18n.i18NResourcesManager) {
        return;
    }
    // An empty answer means there is nothing to explain, so no line is printed.
    std::string why = i18n.i18NResourcesManager->WhyNoTable(code);
    if (why.empty()) {
        return;
    }
    if (why == "missing") {
        why = "there is no table I18n/" + code;
    }
    std::cerr << "lanternfall: the language " << code << " shows English: " << why << "\n";
}

} // namespace

int Program::run(const std::vector<std::string>& args) {
    auto parsed = CommandLine::parse(args);
    if (!parsed.error.empty()) {
        std::cerr << "lanternfall: " << parsed.error << "\n" << CommandLine::usage();
        return 2;
    }
    CommandLine options = parsed.options;
    if (options.help) {
        std::cout << CommandLine::usage();
        return 0;
    }
    // From here on the run is an ordinary headless one, so the default length below applies to it
    // too.
    if (!options.headless && !windowAvailable()) {
        // Someone who asked for the window gets told what happened instead.
        std::cout << "No display found; running headless with the built-in player." << std::endl;
        options.headless = true;
        options.autoplay = true;
        options.summary = true;
    }
    // The headless branch further down dereferences options.seconds, so a value must be set by
    // here. A windowed run may leave it empty.
    if (options.headless && !options.seconds) {
        options.seconds = kDefaultHeadlessSeconds;
        std::cout << "Running " << kDefaultHeadlessSeconds << " seconds of game time (use --seconds N)."
                  << std::endl;
    }

    if (options.dataDir.empty()) {
        std::string note;
        auto folder = CommandLine::defaultDataDir(&note);
        if (!note.empty()) {
            std::cerr << "lanternfall: " << note << "\n";
        }
        if (!folder) {
            std::cerr << "lanternfall: no data folder can be used (HOME and XDG_DATA_HOME are unset and the "
                         "working folder is gone); name one with --data-dir\n";
            return 1;
        }
        options.dataDir = *folder;
    }
    // Before the engine and the window exist, so a signal during start-up also quits cleanly.
    QuitSignals::install();
    StandardStreams::guard();
    std::unique_ptr<Engine> engine;
    try {
        EngineOptions engineOptions{options.dataDir, options.seed, options.headless};
        engineOptions.lockDataFolder = true;
        engine = std::make_unique<Engine>(std::move(engineOptions));
    } catch (const std::exception& e) {
        std::cerr << "lanternfall: cannot use the data folder " << options.dataDir << ": " << e.what()
                  << "\n";
        return 1;
    }
    // Returns without Program::quit, so the quit hooks and the final write do not run against a
    // folder another game holds.
    if (engine->dataFolder().inUseElsewhere()) {
        std::cerr << "lanternfall: the data folder " << options.dataDir.string()
                  << " is in use by another game; close that one first\n";
        return kExitFolderInUse;
    }
    engine->log().setEcho(options.verbose);
    // Taken before the two loads, so showContentProblems looks only at what they add: with 3
    // entries already logged, it starts at index 3, the fourth.
    size_t logged = engine->log().entries().size();
    auto data = std::make_shared<const ContentData>(ContentData::load(contentDirFor(options), engine->log()));
    auto kitConfig = std::make_shared<BKConfig>(
        BKConfig::load(KitTemplate::configFile(contentDirFor(options)), engine->log()));
    showContentProblems(engine->log(), logged);
    // Only this problem stops the program; other errors from the loads are printed above and the
    // run goes on.
    if (!data->problem.empty()) {
        std::cerr << "lanternfall: cannot play: " << data->problem << "\n";
        return 1;
    }
    auto sounds = std::make_shared<const SoundBank>(SoundBank::synthesize());
    SceneCatalog::registerAll(*engine, data, sounds);
    // Stays null unless a windowed run asked for --watch; beforeFrame tests it before polling.
    std::shared_ptr<ContentWatch> watch;
    if (options.watch && options.headless) {
        std::cerr << "lanternfall: --watch is for the window; a headless run never watches\n";
    } else if (options.watch) {
        watch = std::make_shared<ContentWatch>(contentDirFor(options), data, sounds);
    }
    if (options.analyticsUrl) {
        kitConfig->analyticsBaseUrl = *options.analyticsUrl;
    }
    // A run with a seed of its own is a test, demo or balance run: its sample draw repeats too.
    KitTemplate::registerAll(*engine, kitConfig,
                             options.seedGiven ? std::optional<uint64_t>(options.seed) : std::nullopt,
                             resourceDirFor(contentDirFor(options)));
    // A copy, so a fault chosen on the command line reaches the ad network but leaves the shared
    // kitConfig as it was loaded. When parseFault finds none, the fault from the config stays.
    HouseAdSettings adSettings = kitConfig->houseAds;
    if (auto fault = HouseAdSettings::parseFault(options.adsFault)) {
        adSettings.fault = *fault;
    }
    auto network = std::make_unique<HouseAdNetwork>(*engine, adSettings, options.seed);
    // Headless, only the built-in player could close an ad; --press runs on game time, which the ad freezes.
    network->closesUnattended = options.headless && !options.autoplay;
    // The engine owns the network from here and the local pointer is empty, so anything to be set
    // on it must be set earlier.
    engine->setAdMediation(std::move(network));
    BKManager* kit = BKBootstrapper::ExecuteBKManager(*engine);
    if (kit && kit->i18nManager && !options.language.empty()) {
        kit->i18nManager->SetLanguage(options.language);
        sayWhyEnglish(*kit->i18nManager, options.language);
    }
    engine->loadScene(0);

    auto autoplayer = std::make_shared<Autoplayer>();
    autoplayer->boosting = !options.noBoost;
    auto adRequests = std::make_shared<AdRequestSchedule>(
        options.showAds, [](const std::string& line) { std::cout << line << std::endl; });
    // Holds what it uses: a browser page runs the frames after this function has returned.
    auto startPage = std::make_shared<StartPage>(options.page);
    auto presses = std::make_shared<PressSchedule>(
        options.presses, [](const std::string& line) { std::cerr << line << std::endl; });
    auto moment = std::make_shared<ScreenshotMoment>(options.screenshotWhen, options.screenshot);
    moment->printDrawStats = options.drawStats;
    // The order matters: the screenshot comes before anything that taps, and the --press taps come
    // last, as PressSchedule asks. The page name is copied because options is gone once this
    // function returns.
    std::function<void(Engine&)> beforeFrame = [autoplayer, adRequests, startPage, presses, moment, watch,
                                                page = options.page, autoplay = options.autoplay](Engine& e) {
        // Lost output ends the run the same way a signal does, through the engine's own quit
        // request, so the saves are still written.
        if (QuitSignals::requested() || StandardStreams::outputLost()) {
            e.device().requestQuit();
        }
        if (watch) {
            watch->poll(e, wallSeconds());
        }
        // The screen as it stands, before this frame's presses change it.
        moment->beforeFrame(e);
        if (!startPage->beforeFrame(e)) {
            std::cerr << "lanternfall: no page named " << page << "\n";
        }
        adRequests->beforeFrame(e);
        if (autoplay) {
            autoplayer->beforeFrame(e);
        }
        presses->beforeFrame(e);
    };
    int code = 0;
    if (options.headless) {
        Log* log = &engine->log();
        // The opener stays with the engine after this block, so it captures a pointer to the
        // engine's own log rather than a reference to a local variable.
        engine->device().setUrlOpener([log](const std::string& url) {
            log->info("Would open " + url + " in a browser; there is none in a headless run");
        });
        HeadlessRunner runner(*engine);
        runner.progressEverySeconds = options.progressEvery;
        runner.run(
            *options.seconds, [&](const std::string& line) { std::cout << line << std::endl; },
            [&] { beforeFrame(*engine); });
    } else {
        WindowOptions window;
        window.gameSeconds = options.seconds.value_or(0);
        window.beforeFrame = beforeFrame;
        window.quitAsked = &QuitSignals::requested;
        if (options.drawStats) {
            window.drawStatsLog = [](const std::string& line) { std::cout << line << std::endl; };
        }
#ifdef __EMSCRIPTEN__
        // The engine is handed over here, so in a browser nothing below runs: neither the final
        // screenshot step, nor Program::quit, nor the summary.
        return runInBrowser(std::move(engine), window);
#else
        code = runWindowed(*engine, window);
#endif
    }
    // Done before quit, as the screenshot may still have to be drawn. The first failure decides
    // the exit code: if the run gave 0 and the screenshot fails, code becomes 1, and a save that
    // is then lost as well still leaves it at 1 rather than 3.
    if (!moment->finish(*engine)) {
        code = code ? code : 1;
    }
    code = quit(*engine, code);
    if (options.summary && !StandardStreams::outputLost()) {
        std::cout << Summary::json(*engine) << std::endl;
        // The summary's question may have drawn the A/B sample; it is the player's for good.
        engine->saveNow();
    }
    // Asked again because printing the summary can itself be the write that fails; std::endl
    // flushes, so the failure shows by now.
    if (StandardStreams::outputLost()) {
        std::cerr << "lanternfall: the standard output could not be written"
                  << (options.summary ? "; the summary is lost" : "") << "\n";
        return code ? code : kExitOutputLost;
    }
    return code;
}

// The disk is asked about only after engine.quit has done its writing. The refused folder is
// checked first, so that case returns kExitNoFolder and is not reported as a lost save.
int Program::quit(Engine& engine, int code) {
    engine.quit();
    // Said when the folder was refused, at the start.
    if (engine.dataFolder().refused()) {
        return code ? code : kExitNoFolder;
    }
    if (!engine.savesReachedDisk()) {
        std::cerr << "lanternfall: the last save did not reach the disk in " << engine.dataFolder().root()
                  << "\n";
        return code ? code : kExitSaveLost;
    }
    return code;
}

} // namespace lf
