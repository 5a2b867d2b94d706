/*
 * Checks what a launch does with its data folder when files are damaged, saves fail, signals
 * arrive or another game holds the folder. Launches whose result can be seen in-process go through
 * play, which captures both streams; those that need a signal, a changed environment or another
 * standard output run in a forked child, through runChild or LongRun. A typical test lets a short
 * run create the store, changes something on disk, launches again on the same folder, and then
 * compares the exit code, the messages, the JSON summary and the files left behind. Launches that
 * share a folder must follow one another, because a folder in use is refused.
 */
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/CommandLine.hpp"
#include "app/Program.hpp"
#include "engine/storage/DataFolder.hpp"
#include "game/flow/DataHolder.hpp"
#include "game/flow/DataHolderFormat.hpp"
#include "support/TempDir.hpp"

namespace lf {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

// The streams are read only after run has returned, and gtest allows one capture per stream at a
// time, so calls to this must not be nested.
Outcome play(std::vector<std::string> args) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int code = Program::run(args);
    return {code, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
}

// Parses the last line that is not blank. For "a\n{}\n" end is 3 and start is 1, so two characters
// from index 2 are taken: "{}". With a single line start is npos, and end - npos wraps round to
// end + 1, the whole line.
nlohmann::json summaryOf(const std::string& out) {
    auto end = out.find_last_not_of('\n');
    auto start = out.rfind('\n', end);
    // The last argument turns exceptions off: text that is not JSON gives a discarded value here
    // instead of throwing.
    return nlohmann::json::parse(out.substr(start == std::string::npos ? 0 : start + 1, end - start), nullptr,
                                 false);
}

// Moves on by one character after each hit, so overlapping matches count too: "aa" is found twice
// in "aaa".
int countOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

// A data folder holding a run in progress (50 coins, hero level 1, enemy level 2, attack level 1,
// 300 points) with a previous good generation of each file beside it.
fs::path folderWithARun(const std::string& tag) {
    fs::path dir = test::freshTempDir(tag);
    // Zero seconds are enough to create prefs.json, which the loop below reads back and
    // dereferences without a check.
    Outcome first = play({"--headless", "--seconds", "0", "--data-dir", dir.string()});
    // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot be used in a
    // function that returns a path.
    EXPECT_EQ(first.code, 0) << first.err;
    DataFolder folder(dir);
    // Written twice with the same content, so that the earlier generation equals the current one.
    // A test that damages the current file can then expect the same 50 coins and enemy level 2
    // after the restore.
    for (int generation = 0; generation < 2; ++generation) {
        folder.writeAtomic("inD", DataHolderFormat::encode({50, 1, 2, 1, 300}));
        // The string that readText returned lives until the end of this statement, so the view
        // into it stays valid during the write.
        folder.writeAtomic("prefs.json", std::string_view(*folder.readText("prefs.json")));
    }
    return dir;
}

// A file that cannot be opened gives an empty string, so a count of messages in it comes out as 0.
std::string textOf(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Writes straight over the file without DataFolder, so the earlier generation beside it stays as
// it was. The stream is a temporary and closes at the end of the statement, so the next launch
// sees the full text.
void writePlain(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Each case starts from a fresh folder with a run, harms one file and plays one second. The launch
// must still exit with 0, report the harm exactly once and go on with the expected coins.
TEST(ProgramSaves, DamagedAndHostileFilesAreSaidSetAsideAndTheGoodGenerationPlays) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
        // Null when the file is readable and only its values are wrong, so that no .damaged copy
        // is expected.
        const char* setAside; // the file kept as NAME.damaged
        const char* said;     // part of the one line on the standard error
        int coins;
        // A negative number skips the checks of levels and points, for the case where the stored
        // run is not kept.
        int enemyLevel;
    };
    const Case cases[] = {
        {"a FIFO as the store",
         [](const fs::path& d) {
             // mkfifo fails on a name that exists, so the store has to go first. A plain blocking
             // open for reading would wait on a FIFO for a writer, so a launch that opened it that
             // way would hang.
             fs::remove(d / "prefs.json");
             // An ASSERT inside a lambda leaves only the lambda; the case itself would go on to
             // the launch.
             ASSERT_EQ(::mkfifo((d / "prefs.json").c_str(), 0644), 0);
         },
         "prefs.json", "is damaged (not a regular file); kept as prefs.json.damaged and restored", 50, 2},
        {"a broken store beside a good run file",
         [](const fs::path& d) { writePlain(d / "prefs.json", "{\n"); }, "prefs.json",
         "is damaged (its contents are not valid); kept as prefs.json.damaged and restored", 50, 2},
        {"a broken store and no earlier one",
         [](const fs::path& d) {
             writePlain(d / "prefs.json", "{\n");
             // With the earlier generation gone there is nothing to restore the store from. The 50
             // coins are still expected, since the run is held in inD.
             fs::remove(d / "prefs.json.bak");
         },
         "prefs.json", "starting empty", 50, 2},
        {"an oversized store",
         [](const fs::path& d) { writePlain(d / "prefs.json", std::string(2 * 1024 * 1024, ' ')); },
         "prefs.json", "is damaged (larger than 1048576 bytes)", 50, 2},
        {"a folder as the run file",
         [](const fs::path& d) {
             fs::remove(d / "inD");
             // A folder under the file's name can be neither read nor written as a file; it has to
             // be moved aside before a restored inD can take its place.
             fs::create_directory(d / "inD");
         },
         "inD", "is damaged (not a regular file); kept as inD.damaged and restored", 50, 2},
        {"a truncated run file",
         [](const fs::path& d) { fs::resize_file(d / "inD", fs::file_size(d / "inD") - 7); }, "inD",
         "is damaged (its contents are not valid); kept as inD.damaged and restored", 50, 2},
        {"values the game cannot reach",
         [](const fs::path& d) {
             // Encoded and written the regular way, so the file itself is well formed and only the
             // numbers are out of reach. Coins of -5 are expected to come out as 0.
             DataFolder(d).writeAtomic("inD", DataHolderFormat::encode({-5, 1, 14352390, 1, 300}));
         },
         nullptr, "held enemy level 14352390, which the game cannot reach", 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The position in the table names the folder. This works because c is a reference into
        // cases; a copy would have an unrelated address.
        fs::path dir = folderWithARun(std::string(".") + std::to_string(&c - cases));
        c.damage(dir);
        Outcome r = play({"--headless", "--seconds", "1", "--data-dir", dir.string(), "--summary"});
        ASSERT_EQ(r.code, 0) << r.err;
        nlohmann::json s = summaryOf(r.out);
        EXPECT_EQ(s["gameState"], "Running");
        EXPECT_EQ(countOf(r.err, c.said), 1) << r.err;
        if (c.setAside) {
            // symlink_status looks at the entry itself without opening it, which suits a kept FIFO
            // or folder as well as a file.
            EXPECT_TRUE(fs::exists(fs::symlink_status(dir / (std::string(c.setAside) + ".damaged"))));
            EXPECT_NE(r.err.find((dir / c.setAside).string()), std::string::npos) << "names the file";
        }
        EXPECT_EQ(s["coins"], c.coins);
        if (c.enemyLevel >= 0) {
            EXPECT_EQ(s["enemyLevel"], c.enemyLevel);
            EXPECT_EQ(s["heroLevel"], 1);
            EXPECT_EQ(s["points"], 300);
        }
    }
}

TEST(ProgramSaves, AStoredStageBelowOneIsRepairedAndSaid) {
    fs::path dir = folderWithARun(".stage");
    std::string text = *DataFolder(dir).readText("prefs.json");
    // Relies on the store being written with a space after the colon.
    auto at = text.find("\"stageNumber\": 1");
    ASSERT_NE(at, std::string::npos) << text;
    // 16 is the length of the text searched for: 13 for the quoted name, then the colon, the space
    // and the digit. The new value is the lowest a 32-bit int can hold.
    text.replace(at, 16, "\"stageNumber\": -2147483648");
    writePlain(dir / "prefs.json", text);
    Outcome r = play({"--headless", "--seconds", "0", "--data-dir", dir.string(), "--summary"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(summaryOf(r.out)["stage"], 1);
    EXPECT_EQ(countOf(r.err, "held stageNumber -2147483648"), 1) << r.err;
    EXPECT_EQ(summaryOf(r.out)["coins"], 50) << "the rest of the store and the run are kept";
}

// Adding one to INT32_MAX would overflow. The counters are therefore expected to end one below it,
// at 2147483646, even after a launch, a game and a cleared stage have each tried to raise them.
TEST(ProgramSaves, StoredCountersAtTheEndsOfTheirRangeStayInRangeThroughAClearedStage) {
    fs::path dir = test::freshTempDir();
    ASSERT_EQ(play({"--headless", "--seconds", "0", "--data-dir", dir.string()}).code, 0);
    auto store = nlohmann::json::parse(*DataFolder(dir).readText("prefs.json"));
    for (const char* key :
         {"stageNumber", "PlayerRank", "BK_PLAYER_LAUNCH_COUNT1", "BK_PLAYER_GAME_COUNT1"}) {
        store["ints"][key] = INT32_MAX;
    }
    // The other end of the range: by the end of the run this must have come up to at least 1.
    store["ints"]["lastRewardedRank"] = INT32_MIN;
    writePlain(dir / "prefs.json", store.dump());
    // Long enough to clear the first stage, pass the rank screen and start the next one.
    Outcome r = play({"--headless", "--autoplay", "--seed", "1", "--seconds", "300", "--data-dir",
                      dir.string(), "--summary"});
    ASSERT_EQ(r.code, 0) << r.err;
    nlohmann::json s = summaryOf(r.out);
    EXPECT_EQ(s["stage"], 2147483646) << "raised, it stays at the top";
    EXPECT_EQ(s["launchCount"], 2147483646);
    EXPECT_EQ(s["gameCount"], 2147483646);
    EXPECT_GE(s["playerRank"], 1);
    EXPECT_LE(s["playerRank"], 2147483646);
    EXPECT_EQ(countOf(r.err, "held stageNumber 2147483647"), 1) << r.err;
    store = nlohmann::json::parse(*DataFolder(dir).readText("prefs.json"));
    // A better rank is a smaller number, so climbing shows as a value below the upper limit.
    EXPECT_LT(store["ints"]["PlayerRank"], 2147483646) << "the cleared stage climbed";
    EXPECT_GE(store["ints"]["lastRewardedRank"], 1);
}

TEST(ProgramSaves, ASaveThatNeverReachesTheDiskIsSaidOnceAndEndsWithExitCodeThree) {
    EXPECT_NE(CommandLine::usage().find("3 the last save did not reach the disk"), std::string::npos);
    fs::path dir = folderWithARun(".blocked");
    // The run file's temporary cannot be made where a folder stands: every save of it fails.
    fs::create_directory(dir / "inD.tmp");
    Outcome r = play({"--headless", "--seconds", "5", "--data-dir", dir.string(), "--summary"});
    EXPECT_EQ(r.code, Program::kExitSaveLost);
    // Five seconds bring more than one failed save, yet the message may appear only once.
    EXPECT_EQ(countOf(r.err, "could not save " + (dir / "inD").string()), 1) << r.err;
    EXPECT_NE(r.err.find("the last save did not reach the disk"), std::string::npos);
    EXPECT_EQ(summaryOf(r.out)["gameState"], "Running") << "the game played on";

    // With the obstacle gone the same folder must save again, which shows that the failure left
    // nothing behind that blocks later launches.
    fs::remove(dir / "inD.tmp");
    r = play({"--headless", "--seconds", "5", "--data-dir", dir.string()});
    EXPECT_EQ(r.code, 0) << r.err;
}

// Runs the program in a child with stderr in a file; returns the wait status.
int runChild(const std::vector<std::string>& args, const fs::path& errFile,
             const std::function<void()>& prepare = {}) {
    // The child must leave through _exit and never return from here, or it would carry on with the
    // parent's remaining tests. _exit also skips the exit handlers and stream buffers copied from
    // the parent.
    pid_t pid = ::fork();
    if (pid == 0) {
        // Truncated at each start, so a second child using the same file leaves only its own
        // messages there.
        int fd = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 2);
        int out = ::open("/dev/null", O_WRONLY);
        ::dup2(out, 1);
        // Runs after both redirections, so it may point descriptor 1 elsewhere or change the
        // working directory without affecting the error file.
        if (prepare) {
            prepare();
        }
        ::_exit(Program::run(args));
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // This is the raw wait status. Callers check WIFEXITED first, because WEXITSTATUS means
    // something only for a child that exited by itself.
    return status;
}

TEST(ProgramSaves, WithoutAnyDataFolderTheProgramSaysSoAndExitsWithOne) {
    fs::path scratch = test::freshTempDir();
    fs::path gone = scratch / "gone";
    // Runs in the child alone, so the test process keeps its environment and working directory.
    // Without the two variables and with a deleted current directory, neither a home folder nor a
    // relative path offers a place for data.
    auto homeless = [&] {
        ::unsetenv("HOME");
        ::unsetenv("XDG_DATA_HOME");
        fs::create_directories(gone);
        ::chdir(gone.c_str());
        // Linux lets an empty directory be removed while a process stands in it; nothing can be
        // created there by a relative path afterwards.
        fs::remove(gone);
    };
    int status = runChild({"--headless", "--seconds", "0"}, scratch / "err", homeless);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::ifstream err(scratch / "err");
    std::string line;
    std::getline(err, line);
    EXPECT_NE(line.find("no data folder can be used"), std::string::npos) << line;
    // A second getline must fail, which proves that the message is a single line.
    EXPECT_FALSE(std::getline(err, line)) << "one line";

    status = runChild({"--headless", "--seconds", "0", "--data-dir", (scratch / "d").string()},
                      scratch / "err", homeless);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a named folder needs no default";
}

// A long autoplayed run in a child, its standard error in errFile, playing once constructed (the
// player's coins change all the time then). A test that fails early still ends it.
class LongRun {
public:
    // Returns once inD.bak exists, which takes a run file that has been written over at least
    // once, so the game is truly under way. After 60 seconds it returns anyway and leaves the
    // failure to the checks of the test.
    LongRun(const fs::path& dir, const fs::path& errFile) {
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(::open("/dev/null", O_WRONLY), 1);
            ::dup2(::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
            ::_exit(Program::run(
                {"--headless", "--autoplay", "--seconds", "100000", "--data-dir", dir.string()}));
        }
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!fs::exists(dir / "inD.bak") && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    // A copy would hold the same process id, and both destructors would try to end the one child.
    LongRun(const LongRun&) = delete;
    LongRun& operator=(const LongRun&) = delete;
    // Without this a test that fails before calling stop would leave a game of 100000 seconds
    // running on the folder.
    ~LongRun() {
        if (pid_ > 0) {
            stop(SIGKILL);
        }
    }
    // Sends signal and returns the child's wait status.
    int stop(int signal) {
        ::kill(pid_, signal);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        // The child has been waited for, so its id may be given to another process; -1 keeps the
        // destructor from signalling it.
        pid_ = -1;
        return status;
    }

private:
    pid_t pid_ = -1;
};

TEST(ProgramSaves, SigintSigtermAndSighupQuitTheWayTheAppQuits) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        fs::path dir = test::freshTempDir("." + std::to_string(signal));
        // The error file lies beside the data folder, not in it, so the folder holds only what the
        // game wrote.
        LongRun run(dir, dir.parent_path() / (dir.filename().string() + ".err"));
        int status = run.stop(signal);
        // A signal left to its default action would end the child without a normal exit, and
        // WIFEXITED would be false.
        ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself";
        EXPECT_EQ(WEXITSTATUS(status), 0);
        auto store = nlohmann::json::parse(*DataFolder(dir).readText("prefs.json"), nullptr, false);
        EXPECT_EQ(store["ints"]["ResetData"], 0) << "the store was written on the way out";
        // A leftover temporary would mean that the run was cut off in the middle of a save.
        EXPECT_FALSE(fs::exists(dir / "inD.tmp"));
    }
}

TEST(ProgramSaves, AStandardOutputThatCannotBeWrittenEndsTheRunThroughTheQuitPathWithFive) {
    struct Case {
        const char* name;
        std::function<void()> aim; // where the child's standard output goes
    };
    // Writes to /dev/full fail with "no space left", so the first case fails at the write or flush
    // and not when the output is opened.
    const Case cases[] = {
        {"a full device", [] { ::dup2(::open("/dev/full", O_WRONLY), 1); }},
        {"closed", [] { ::close(1); }},
        {"a pipe nobody reads",
         [] {
             // With the read end closed, writing to descriptor 1 raises SIGPIPE, or fails with
             // EPIPE where that signal is ignored.
             int ends[2];
             if (::pipe(ends) == 0) {
                 ::dup2(ends[1], 1);
                 ::close(ends[0]);
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path dir = test::freshTempDir("." + std::to_string(&c - cases));
        fs::path err = dir.parent_path() / (dir.filename().string() + ".err");
        // Progress every game second: the first failed line ends a run that would take hours.
        int status = runChild({"--headless", "--autoplay", "--seconds", "100000", "--progress-every", "1",
                               "--data-dir", dir.string(), "--summary"},
                              err, c.aim);
        ASSERT_TRUE(WIFEXITED(status)) << "not killed by SIGPIPE";
        EXPECT_EQ(WEXITSTATUS(status), Program::kExitOutputLost) << textOf(err);
        EXPECT_EQ(countOf(textOf(err), "the standard output could not be written; the summary is lost"), 1)
            << textOf(err);
        auto store = nlohmann::json::parse(*DataFolder(dir).readText("prefs.json"), nullptr, false);
        EXPECT_EQ(store["ints"]["ResetData"], 0) << "the quit path wrote the store";
        // When descriptor 1 is closed, the next file opened gets that number, and printed text
        // could land in it. A store that still parses and counts one launch shows that this did
        // not happen.
        EXPECT_EQ(store["ints"]["BK_PLAYER_LAUNCH_COUNT1"], 1) << "and nothing else wrote into it";
    }
}

TEST(ProgramSaves, AVanishedDataFolderIsMadeAgainAndTheSessionIsKept) {
    fs::path dir = test::freshTempDir();
    fs::path err = dir.parent_path() / (dir.filename().string() + ".err");
    LongRun run(dir, err);
    // Moved away in one step: removing it file by file would race the game's own saves.
    fs::path away = dir.parent_path() / (dir.filename().string() + ".away");
    // Renaming onto a folder that is not empty fails, so what an earlier test run left there is
    // cleared first.
    fs::remove_all(away);
    fs::rename(dir, away);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Waits for the game itself to write the store again, so that the folder is back before the
    // signal and not merely made on the way out.
    while (!fs::exists(dir / "prefs.json") && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    int status = run.stop(SIGTERM);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << textOf(err);
    EXPECT_EQ(countOf(textOf(err), "the data folder " + dir.string() + " was gone; made it again"), 1)
        << textOf(err);
    auto store = nlohmann::json::parse(*DataFolder(dir).readText("prefs.json"), nullptr, false);
    EXPECT_EQ(store["ints"]["stageNumber"], 1) << "the store of the launch is back";
    EXPECT_EQ(store["ints"]["BK_PLAYER_LAUNCH_COUNT1"], 1);
    // Possible only after stop has returned, since the running child would still hold the folder.
    Outcome next = play({"--headless", "--seconds", "0", "--data-dir", dir.string(), "--summary"});
    EXPECT_EQ(next.code, 0) << next.err;
    EXPECT_GT(summaryOf(next.out)["enemyLevel"], 0) << "the run goes on";
}

TEST(ProgramSaves, ASecondGameOnTheFolderSaysSoInOneLineAndExitsWithFour) {
    EXPECT_NE(CommandLine::usage().find("4 another game is using the data folder"), std::string::npos);
    fs::path dir = test::freshTempDir();
    LongRun first(dir, dir.parent_path() / (dir.filename().string() + ".err"));
    // Runs in the test process while the child holds the folder, so two separate processes compete
    // for it.
    Outcome second = play({"--headless", "--seconds", "1", "--data-dir", dir.string(), "--summary"});
    EXPECT_EQ(second.code, Program::kExitFolderInUse);
    EXPECT_EQ(second.err, "lanternfall: the data folder " + dir.string() +
                              " is in use by another game; close that one first\n");
    EXPECT_EQ(second.out, "") << "no game was played";
    // Killed outright, the first game leaves the folder free.
    first.stop(SIGKILL);
    // SIGKILL gives the first game no chance to clean up, and stop waits until it is gone. The
    // claim on the folder must therefore end with the process.
    Outcome third = play({"--headless", "--seconds", "0", "--data-dir", dir.string()});
    EXPECT_EQ(third.code, 0) << third.err;
}

TEST(ProgramSaves, AFolderOthersMayChangeIsRefusedAndTheGamePlaysWithoutSaving) {
    fs::path dir = test::freshTempDir();
    // All permissions without the sticky bit: any user could replace the files in the folder.
    fs::permissions(dir, fs::perms::all);
    Outcome r = play({"--headless", "--seconds", "2", "--data-dir", dir.string(), "--summary"});
    // The exit code reports the refused folder even though the game was played to its end.
    EXPECT_EQ(r.code, Program::kExitNoFolder);
    EXPECT_EQ(r.err, "lanternfall: the data folder " + dir.string() +
                         " may be written by everyone (and has no sticky bit); nothing will be saved this "
                         "launch\n");
    EXPECT_EQ(summaryOf(r.out)["gameState"], "Running") << "the game played";
    EXPECT_TRUE(fs::is_empty(dir));
}

} // namespace
} // namespace lf
