/*
 * Checks a folder of save files that replaces a file by way of a temporary, keeps the previous
 * content as .bak, recovers from damage and refuses folders it should not use. Tests write through
 * a DataFolder, then look at the result through it, through std::filesystem, or through a second
 * DataFolder that knows nothing of the first one's waiting writes. Where syncing and retries
 * matter, the clock is a variable the test advances before calling tick. Two tests fork a child,
 * one to hold a lock and one to bear a file size limit.
 */
#include "engine/storage/DataFolder.hpp"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ChildProcess.hpp"
#include "engine/platform/Log.hpp"
#include "support/TempDir.hpp"

namespace lf {
namespace {

namespace fs = std::filesystem;

// Writes behind the DataFolder's back: straight into the file, with no temporary and no .bak.
// Tests use it to plant damage, crash leftovers and files that belong to someone else.
void writePlain(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

class DataFolderTest : public testing::Test {
protected:
    // Must be declared before folder, whose path is built from it. Keeping the saves one level
    // down leaves room beside them for victim files and for noticing a write that escapes.
    std::filesystem::path scratch = test::freshTempDir();
    DataFolder folder{scratch / "saves"};
};

TEST_F(DataFolderTest, CreatesItsRootWithParents) {
    const fs::path deep = scratch / "a" / "b" / "c";
    DataFolder nested(deep);
    EXPECT_TRUE(fs::is_directory(deep));
    EXPECT_EQ(nested.path("x.json"), deep / "x.json");
    EXPECT_FALSE(nested.refused());
}

TEST_F(DataFolderTest, AFolderOthersCanChangeIsRefusedAndNothingIsReadOrWrittenInIt) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* said; // empty: the folder is used
    };
    const bool root = ::geteuid() == 0;
    const Case cases[] = {
        {"everyone may write", [](const fs::path& d) { fs::permissions(d, fs::perms::all); },
         "may be written by everyone (and has no sticky bit)"},
        {"everyone may write, with the sticky bit",
         [](const fs::path& d) { fs::permissions(d, fs::perms::all | fs::perms::sticky_bit); }, ""},
        {"another user's", [](const fs::path& d) { ASSERT_EQ(::chown(d.c_str(), 65534, 65534), 0); },
         "belongs to another user"},
        {"a plain file",
         [](const fs::path& d) {
             // fs::remove takes a folder away only when it is empty, so the file inside goes
             // first.
             fs::remove(d / "save");
             fs::remove(d);
             writePlain(d, "not a folder");
         },
         "is not a folder"},
    };
    for (const Case& c : cases) {
        if (!root && std::string(c.name) == "another user's") {
            continue; // only root can give a folder away
        }
        SCOPED_TRACE(c.name);
        // The name comes from the case's position in the array, which works because c refers to
        // the element itself and not to a copy. A skipped case does not shift the numbers: the
        // plain file is at d3 even when the test does not run as root, and the last check below
        // relies on that.
        const fs::path dir = scratch / (std::string("d") + std::to_string(&c - cases));
        fs::create_directory(dir);
        // Planted before the folder is changed, so in the cases that keep the folder there is a
        // real file the refusal must hide: readFile says Missing although "save" exists.
        writePlain(dir / "save", "someone's");
        c.make(dir);
        Log log;
        DataFolder refusedOrNot(dir, &log);
        EXPECT_EQ(refusedOrNot.refused(), *c.said != 0);
        if (!refusedOrNot.refused()) {
            EXPECT_TRUE(refusedOrNot.writeAtomic("save", std::string_view("mine")));
            continue;
        }
        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_EQ(log.entries()[0].text,
                  "the data folder " + dir.string() + " " + c.said + "; nothing will be saved this launch");
        EXPECT_EQ(refusedOrNot.readFile("save").status, ReadStatus::Missing);
        EXPECT_FALSE(refusedOrNot.writeAtomic("other", std::string_view("mine")));
        EXPECT_FALSE(refusedOrNot.remove("save"));
        // A refused write is not a failed one: sync still succeeds, whereas a write that fails in
        // a usable folder makes it return false until it lands.
        EXPECT_TRUE(refusedOrNot.sync());
        EXPECT_FALSE(fs::exists(dir / "other"));
        EXPECT_EQ(log.entries().size(), 1u) << "said once";
    }
    // A folder that cannot be made is refused the same way.
    Log log;
    // d3 is a plain file by now, so no folder can be made below it.
    DataFolder unmade(scratch / "d3" / "below a file", &log);
    EXPECT_TRUE(unmade.refused());
    EXPECT_NE(unmade.refusal().find("cannot be made"), std::string::npos) << unmade.refusal();
}

TEST_F(DataFolderTest, NoWriteOrMoveGoesThroughALinkLeftInTheFolder) {
    const fs::path victim = scratch / "victim";
    struct Case {
        const char* link; // a link to the victim planted at this name
        bool damage;      // the main file is damaged, so the load sets it aside
    };
    for (const Case c : {Case{"save.tmp", false}, Case{"save.bak", false}, Case{"save.damaged", true}}) {
        SCOPED_TRACE(c.link);
        writePlain(victim, "the user's own file");
        // Steady saves hold their files open and rotate them; the links come after that began.
        ASSERT_TRUE(folder.writeAtomic("save", std::string_view("good 0")));
        ASSERT_TRUE(folder.writeAtomic("save", std::string_view("good 1")));
        ASSERT_TRUE(folder.writeAtomic("save", std::string_view("good 2")));
        // create_symlink fails if the name is taken, and the saves above have left a real
        // save.bak. Removing a name that is absent does no harm.
        fs::remove(folder.path(c.link));
        fs::create_symlink(victim, folder.path(c.link));
        if (c.damage) {
            writePlain(folder.path("save"), "bad");
            // "bad" has three bytes and fails the check, while the "good 1" in save.bak passes.
            // Setting the damaged file aside has to replace the planted link; bytes written
            // through it would end up in the victim.
            folder.readRecovering("save", [](std::span<const uint8_t> b) { return b.size() > 3; });
            EXPECT_EQ(folder.readText("save.damaged"), "bad");
        }
        // Two saves are needed: the second must turn "good 3" into the previous generation, which
        // takes both the temporary's and the backup's names through a replacement.
        ASSERT_TRUE(folder.writeAtomic("save", std::string_view("good 3")));
        ASSERT_TRUE(folder.writeAtomic("save", std::string_view("good 4")));
        EXPECT_EQ(folder.readText("save"), "good 4");
        EXPECT_EQ(folder.readText("save.bak"), "good 3");
        EXPECT_FALSE(fs::is_symlink(folder.path("save.bak")));
        // The victim lies outside folder, which rejects names with a separator, so a DataFolder on
        // the parent reads it.
        EXPECT_EQ(*DataFolder(scratch).readText("victim"), "the user's own file");
    }
}

TEST_F(DataFolderTest, AVanishedFolderIsMadeAgainWithEveryFileOfTheLaunch) {
    Log log;
    double now = 0;
    DataFolder watched(scratch / "saves2", &log, [&] { return now; });
    ASSERT_TRUE(watched.writeAtomic("run", std::string_view("run 1")));
    ASSERT_TRUE(watched.writeAtomic("prefs", std::string_view("prefs 1")));
    writePlain(watched.path("read"), "read at the start");
    // This file was never written through watched, only read. That is enough for it to be among
    // the files put back later.
    ASSERT_TRUE(watched.readRecovering("read", [](std::span<const uint8_t>) { return true; }).source ==
                Recovered::Source::Main);
    // Settles the writes first, so the files that return below cannot be explained by writes still
    // waiting.
    watched.sync();

    // At the next save.
    fs::remove_all(watched.root());
    EXPECT_TRUE(watched.writeAtomic("run", std::string_view("run 2")));
    EXPECT_EQ(watched.readText("run"), "run 2");
    EXPECT_EQ(watched.readText("prefs"), "prefs 1");
    EXPECT_EQ(watched.readText("read"), "read at the start");
    EXPECT_EQ(watched.remadeCount(), 1);
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].text, "the data folder " + watched.root().string() +
                                         " was gone; made it again and saved this launch's files in it");

    // Or, with nothing to save, within a second.
    watched.sync();
    fs::remove_all(watched.root());
    // Half a second is too soon for tick to look, so the folder stays gone. The next step brings
    // the total to 1.1 seconds, and that tick makes it again.
    now += 0.5;
    watched.tick();
    EXPECT_FALSE(fs::exists(watched.root()));
    now += 0.6;
    watched.tick();
    EXPECT_EQ(watched.readText("run"), "run 2");
    EXPECT_EQ(watched.remadeCount(), 2);
    EXPECT_TRUE(watched.writesOk());
}

TEST_F(DataFolderTest, OneGameAtATimeHoldsAFolderAndTheLockDiesWithItsHolder) {
    EXPECT_EQ(folder.lock(), FolderLock::State::Held);
    {
        // The lock belongs to one DataFolder, not to the process: a second one on the same root is
        // turned away even here. The inner scope ends it before the rest of the test.
        DataFolder second(folder.root());
        EXPECT_EQ(second.lock(), FolderLock::State::InUse);
        EXPECT_TRUE(second.inUseElsewhere());
        EXPECT_TRUE(second.refused()) << "a second game neither reads nor writes";
        EXPECT_FALSE(second.writeAtomic("save", std::string_view("second")));
    }
    // A link in the lock file's place is set aside, not followed.
    const fs::path other = scratch / "other";
    fs::create_directory(other);
    writePlain(scratch / "victim", "the user's own file");
    fs::create_symlink(scratch / "victim", other / FolderLock::kFileName);
    // The pipe makes the parent wait until the child has tried for the lock. Without it the InUse
    // check could run first and find the folder free.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        // The child keeps this object alive by sleeping in pause, so the lock is still held when
        // the parent looks.
        DataFolder held(other);
        char held_ = held.lock() == FolderLock::State::Held ? 'y' : 'n';
        (void)!::write(ready[1], &held_, 1);
        ::pause();
        ::_exit(0);
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    EXPECT_EQ(answer, 'y');
    EXPECT_EQ(DataFolder(other).lock(), FolderLock::State::InUse);
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    // SIGKILL lets no destructor run in the child, and waitpid returns only once the child has
    // ended. The release is therefore not the child's own doing, and this check does not race with
    // its exit.
    EXPECT_EQ(DataFolder(other).lock(), FolderLock::State::Held) << "the kernel dropped the lock";
    EXPECT_EQ(*DataFolder(scratch).readText("victim"), "the user's own file");
    ::close(ready[0]);
    ::close(ready[1]);
}

class DataFolderUnsafeNameTest : public DataFolderTest, public testing::WithParamInterface<std::string> {};

TEST_P(DataFolderUnsafeNameTest, IsRejectedByEveryOperation) {
    const std::string& name = GetParam();
    const std::string text = "x";
    EXPECT_FALSE(DataFolder::isSafeName(name));
    EXPECT_THROW(folder.path(name), std::invalid_argument);
    EXPECT_THROW(folder.exists(name), std::invalid_argument);
    EXPECT_THROW(folder.read(name), std::invalid_argument);
    EXPECT_THROW(folder.remove(name), std::invalid_argument);
    EXPECT_THROW(folder.writeAtomic(name, std::string_view(text)), std::invalid_argument);
    // No file "ok" exists, and renaming a missing file between good names merely returns false.
    // The throw shows that names are checked first, in either position.
    EXPECT_THROW(folder.rename("ok", name), std::invalid_argument);
    EXPECT_THROW(folder.rename(name, "ok"), std::invalid_argument);
    // Nothing may have been created beside the folder either.
    EXPECT_FALSE(fs::exists(scratch / "escaped"));
}

// The explicit length of 11 keeps the zero byte: 3 characters, the zero, then 7 more. Built
// without a length, the string would end at "pre", an ordinary name. Backslashes and the drive
// colon are rejected on every platform, not just where they separate paths.
INSTANTIATE_TEST_SUITE_P(Names, DataFolderUnsafeNameTest,
                         testing::Values("", ".", "..", "../escaped", "sub/file", "/tmp/escaped", "a\\b",
                                         "..\\escaped", "C:escaped", std::string("pre\0fs.json", 11),
                                         "escaped/"));

TEST_F(DataFolderTest, AcceptsOrdinaryFileNames) {
    // Dots are a problem only when "." or ".." is the whole name. "..." and "a..b" pass, so a
    // plain search for two dots would be too strict.
    for (const std::string name : {"prefs.json", ".hidden", "...", "a..b", "save slot 1.dat", "über.txt"}) {
        EXPECT_TRUE(DataFolder::isSafeName(name)) << name;
        EXPECT_TRUE(folder.writeAtomic(name, std::string_view("ok"))) << name;
        EXPECT_EQ(folder.path(name).parent_path(), folder.root()) << name;
    }
}

TEST_F(DataFolderTest, WritesReplacesAndReadsBackExactBytes) {
    // Zeros, a 255 and the line-end bytes 10 and 13 would expose a read that stops at a zero or a
    // stream that translates text.
    const std::vector<uint8_t> bytes{0, 255, 10, 13, 0, 42};
    ASSERT_TRUE(folder.writeAtomic("blob", bytes));
    EXPECT_EQ(folder.read("blob"), bytes);

    ASSERT_TRUE(folder.writeAtomic("blob", std::string_view("shorter")));
    EXPECT_EQ(folder.readText("blob"), "shorter");
    // An empty file is still a file: reading it gives an empty text, not the nullopt of a missing
    // one.
    ASSERT_TRUE(folder.writeAtomic("blob", std::string_view()));
    EXPECT_EQ(folder.readText("blob"), "");
    {
        // The inner scope matters: the temporary is checked only after this DataFolder is
        // destroyed. Five saves also carry the rotation well past its first rounds, ending with
        // "five" in the file and "four" in the backup.
        DataFolder steady(scratch / "steady");
        for (const char* text : {"one", "two", "three", "four", "five"}) {
            ASSERT_TRUE(steady.writeAtomic("blob", std::string_view(text)));
        }
        EXPECT_EQ(steady.readText("blob"), "five");
        EXPECT_EQ(steady.readText("blob.bak"), "four");
    }
    EXPECT_FALSE(fs::exists(scratch / "steady" / "blob.tmp")) << "the spare goes with the game";

    EXPECT_TRUE(folder.remove("blob"));
    EXPECT_FALSE(folder.exists("blob"));
    EXPECT_FALSE(folder.remove("blob"));
    EXPECT_EQ(folder.read("blob"), std::nullopt);
}

TEST_F(DataFolderTest, ReadsNothingFromAFolder) {
    fs::create_directory(folder.path("dir"));
    // exists answers for whatever stands at the name, so a true result does not promise that read
    // will return anything.
    EXPECT_TRUE(folder.exists("dir"));
    EXPECT_EQ(folder.read("dir"), std::nullopt);
}

TEST_F(DataFolderTest, OverwritesATemporaryLeftByAnEarlierCrash) {
    // Longer than "whole" on purpose: if the leftover were reused without being emptied, its tail
    // would follow the new text.
    writePlain(folder.path("save.tmp"), "half a save from a crash, longer than the real one");
    ASSERT_TRUE(folder.writeAtomic("save", std::string_view("whole")));
    EXPECT_EQ(folder.readText("save"), "whole");
    EXPECT_FALSE(folder.exists("save.tmp"));
}

TEST_F(DataFolderTest, FailedWriteKeepsTheOldFile) {
    ASSERT_TRUE(folder.writeAtomic("save", std::string_view("old")));
    // The temporary cannot be created where a folder stands.
    fs::create_directory(folder.path("save.tmp"));
    EXPECT_FALSE(folder.writeAtomic("save", std::string_view("new")));
    EXPECT_EQ(folder.readText("save"), "old");
}

TEST_F(DataFolderTest, WriteCutShortKeepsTheOldFileAndCleansUp) {
    // Two saves, so that both the file and its backup exist and either could be lost by the
    // failing one.
    ASSERT_TRUE(folder.writeAtomic("save", std::string_view("older")));
    ASSERT_TRUE(folder.writeAtomic("save", std::string_view("old")));
    const std::string big(64 * 1024, 'n');
    // A file size limit makes the write fail half-way, like a full disk; the child keeps it to itself.
    const int status = test::runInChild([&] {
        // Passing the limit raises SIGXFSZ, which by default kills the process. Ignored, it turns
        // into an ordinary write error that writeAtomic can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        // 1024 bytes against a save of 65,536 lets the write begin but not finish.
        const rlimit limit{1024, 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The exit code is 0 when the write failed as it should and 1 when it went through. An
        // exception would show up as 99.
        return folder.writeAtomic("save", std::string_view(big)) ? 1 : 0;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "write should have failed";
    EXPECT_EQ(folder.readText("save"), "old");
    EXPECT_EQ(folder.readText("save.bak"), "older") << "a failed save costs no generation";
    EXPECT_FALSE(folder.exists("save.tmp"));
}

TEST_F(DataFolderTest, RenameReplacesTheTarget) {
    ASSERT_TRUE(folder.writeAtomic("a", std::string_view("first")));
    ASSERT_TRUE(folder.writeAtomic("b", std::string_view("second")));
    EXPECT_TRUE(folder.rename("a", "b"));
    EXPECT_FALSE(folder.exists("a"));
    EXPECT_EQ(folder.readText("b"), "first");
    // "a" went away with the first rename; a missing source gives false and does not throw.
    EXPECT_FALSE(folder.rename("a", "c"));
}

TEST_F(DataFolderTest, EachWriteKeepsThePreviousGenerationAsBak) {
    ASSERT_TRUE(folder.writeAtomic("save", std::string_view("one")));
    EXPECT_FALSE(folder.exists("save.bak")) << "nothing came before the first write";
    ASSERT_TRUE(folder.writeAtomic("save", std::string_view("two")));
    EXPECT_EQ(folder.readText("save.bak"), "one");
    ASSERT_TRUE(folder.writeAtomic("save", std::string_view("three")));
    EXPECT_EQ(folder.readText("save.bak"), "two");
    EXPECT_EQ(folder.readText("save"), "three");
}

TEST_F(DataFolderTest, ReadsOnlyRegularFilesUpToTheCap) {
    ASSERT_EQ(::mkfifo(folder.path("fifo").c_str(), 0644), 0);
    fs::create_directory(folder.path("dir"));
    // One byte over the cap, then exactly at it: the cap itself is still allowed.
    writePlain(folder.path("big"), std::string(DataFolder::kMaxFileBytes + 1, 'x'));
    writePlain(folder.path("atCap"), std::string(DataFolder::kMaxFileBytes, 'x'));
    struct Case {
        const char* name;
        ReadStatus status;
    };
    // A FIFO would block a plain open for ever, until some writer came along.
    for (auto [name, status] : {Case{"fifo", ReadStatus::NotRegular},
                                {"dir", ReadStatus::NotRegular},
                                {"big", ReadStatus::TooLarge},
                                {"atCap", ReadStatus::Ok},
                                {"missing", ReadStatus::Missing}}) {
        SCOPED_TRACE(name);
        ReadResult r = folder.readFile(name);
        EXPECT_EQ(r.status, status);
        // A file over the cap gives no bytes at all, not the first part of it.
        EXPECT_EQ(r.bytes.size(), status == ReadStatus::Ok ? DataFolder::kMaxFileBytes : 0);
        EXPECT_EQ(folder.read(name).has_value(), status == ReadStatus::Ok || status == ReadStatus::TooLarge)
            << "the plain read has no cap";
    }
}

TEST_F(DataFolderTest, ADamagedFileIsSetAsideAndThePreviousGenerationTakesItsPlace) {
    // Size is tested first, so b[0] is not touched on an empty file.
    auto startsGood = [](std::span<const uint8_t> b) { return b.size() >= 4 && b[0] == 'g'; };
    ASSERT_TRUE(folder.writeAtomic("save", std::string_view("good 1")));
    ASSERT_TRUE(folder.writeAtomic("save", std::string_view("good 2")));
    writePlain(folder.path("save"), "bad"); // damaged in place: the previous generation stays

    // "bad" fails the check, so the bytes come from save.bak, which holds "good 1" since the
    // second save.
    Recovered r = folder.readRecovering("save", startsGood);
    EXPECT_TRUE(r.damaged);
    EXPECT_EQ(r.source, Recovered::Source::Backup);
    EXPECT_EQ(std::string(r.bytes.begin(), r.bytes.end()), "good 1");
    EXPECT_EQ(folder.readText("save"), "good 1") << "the good generation is written back";
    EXPECT_EQ(folder.readText("save.damaged"), "bad");

    // Without a usable previous generation there is nothing to restore, and nothing is deleted.
    fs::remove(folder.path("save.bak"));
    fs::remove(folder.path("save"));
    ASSERT_EQ(::mkfifo(folder.path("save").c_str(), 0644), 0);
    // A FIFO counts as damage because something stands at the name but cannot be read as a file.
    // It is moved to save.damaged as it is, still a FIFO, taking the place of the "bad" set aside
    // before.
    r = folder.readRecovering("save", startsGood);
    EXPECT_TRUE(r.damaged);
    EXPECT_EQ(r.source, Recovered::Source::None);
    EXPECT_FALSE(folder.exists("save"));
    EXPECT_TRUE(fs::is_fifo(folder.path("save.damaged")));

    // With neither a file nor a backup the source is also None, but damaged stays false. That flag
    // separates a first start from a loss.
    EXPECT_EQ(folder.readRecovering("missing", startsGood).source, Recovered::Source::None);
    EXPECT_FALSE(folder.readRecovering("missing", startsGood).damaged);
}

class DataFolderSyncTest : public testing::Test {
protected:
    fs::path root = test::freshTempDir();
    double now = 1000;
    Log log;
    // Declared last because it is built from root and keeps using log and now. Members are
    // destroyed in reverse, so both still exist when the folder writes out what is waiting.
    DataFolder folder{root, &log, [this] { return now; }};
};

TEST_F(DataFolderSyncTest, WritesComingInAreSyncedAboutOncePerSecond) {
    // A minute of ten saves a second across two files.
    for (int i = 0; i < 600; ++i) {
        // 600 steps of 0.1 make 60 seconds, so about 60 syncs are expected. The range leaves room
        // for rounding in the sum of tenths, which can push a due sync to the next step. Two files
        // take turns to show that the rate holds for the folder: one sync a second for each would
        // come to about 120.
        now += 0.1;
        ASSERT_TRUE(folder.writeAtomic(i % 2 ? "a" : "b", std::string_view("x")));
        folder.tick();
    }
    EXPECT_GE(folder.syncCount(), 55);
    EXPECT_LE(folder.syncCount(), 61);
    EXPECT_TRUE(folder.writesOk());

    // The last writes wait for the next due tick, or an explicit sync.
    ASSERT_TRUE(folder.writeAtomic("a", std::string_view("last")));
    // The file already has its new content, but allSaved also waits for the sync.
    EXPECT_FALSE(folder.allSaved());
    int before = folder.syncCount();
    EXPECT_TRUE(folder.sync());
    EXPECT_EQ(folder.syncCount(), before + 1);
    EXPECT_TRUE(folder.allSaved());

    // Nothing written, nothing synced.
    now += 10;
    folder.tick();
    EXPECT_TRUE(folder.sync());
    EXPECT_EQ(folder.syncCount(), before + 1);
}

TEST_F(DataFolderSyncTest, AFileChangedManyTimesInAFrameIsWrittenOnceAtItsEnd) {
    // A new DataFolder on the same root has no record of writes waiting in folder, so it shows
    // what has really reached the disk.
    auto onDisk = [&] { return DataFolder(root).readText("run"); };
    auto bytes = [](std::string_view text) {
        return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    };
    ASSERT_TRUE(folder.writeAtomic("run", std::string_view("frame 0")));
    const int64_t before = folder.writeCount();

    for (const char* text : {"frame 1 a", "frame 1 b", "frame 1 c"}) {
        folder.writeAtFrameEnd("run", bytes(text));
        EXPECT_EQ(folder.readText("run"), text) << "reads within the frame see the pending record";
    }
    EXPECT_EQ(onDisk(), "frame 0");
    EXPECT_FALSE(folder.allSaved());
    folder.tick();
    EXPECT_EQ(onDisk(), "frame 1 c");
    EXPECT_EQ(folder.readText("run.bak"), "frame 0") << "the frame is one generation";
    // Three changes, one write. Had each been written, the count would be up by 3 and the backup
    // would hold "frame 1 b".
    EXPECT_EQ(folder.writeCount(), before + 1);

    // A missing file written and read back within one frame.
    folder.writeAtFrameEnd("fresh", bytes("made"));
    EXPECT_TRUE(folder.exists("fresh"));
    // Nothing is on disk yet; the waiting bytes count as the main file.
    EXPECT_EQ(folder.readRecovering("fresh", [](std::span<const uint8_t>) { return true; }).source,
              Recovered::Source::Main);

    // What comes later in the frame wins: a removal, or a write at once.
    folder.writeAtFrameEnd("run", bytes("frame 2"));
    // The removal must also drop the waiting "frame 2", or the next tick would bring the file
    // back.
    folder.remove("run");
    EXPECT_FALSE(folder.exists("run"));
    folder.writeAtFrameEnd("gift", bytes("pending"));
    // Likewise a write at once cancels the older waiting bytes, which would otherwise overwrite it
    // at the tick.
    ASSERT_TRUE(folder.writeAtomic("gift", std::string_view("at once")));
    folder.tick();
    EXPECT_FALSE(DataFolder(root).exists("run"));
    EXPECT_EQ(DataFolder(root).readText("gift"), "at once");
    EXPECT_EQ(DataFolder(root).readText("fresh"), "made");

    // Whatever a quit leaves waiting reaches the disk.
    {
        // Neither tick nor sync is called: leaving the scope is what writes the bytes.
        DataFolder last(root);
        last.writeAtFrameEnd("run", bytes("at quit"));
    }
    EXPECT_EQ(onDisk(), "at quit");
}

TEST_F(DataFolderSyncTest, AFailingWriteIsSaidOnceAndRetriedUntilItLands) {
    ASSERT_TRUE(folder.writeAtomic("save", std::string_view("old")));
    struct Case {
        const char* failure;
        std::function<void()> cause;
        std::function<void()> mend;
    };
    const Case cases[] = {
        {"a folder in the temporary's place", [&] { fs::create_directory(folder.path("save.tmp")); },
         [&] { fs::remove(folder.path("save.tmp")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failure);
        log.clear();
        c.cause();
        // Three different texts, so the check after the repair can tell which attempt was kept.
        for (const char* text : {"new 1", "new 2", "new 3"}) {
            EXPECT_FALSE(folder.writeAtomic("save", std::string_view(text)));
        }
        // Far enough on for the tick to try again. The single log entry then covers four failures:
        // three saves and this retry.
        now += 5;
        folder.tick(); // retried and failing again, silently
        ASSERT_EQ(log.entries().size(), 1u) << "said once for the whole run of failures";
        // Finding the text at position 0 means the line starts with it; the reason after the colon
        // is left open.
        EXPECT_EQ(log.entries().front().text.find("could not save " + folder.path("save").string() + ": "),
                  0u);
        EXPECT_FALSE(folder.writesOk());
        EXPECT_FALSE(folder.allSaved());
        EXPECT_FALSE(folder.sync());

        c.mend();
        // No new save is made after the repair, so "new 3" can come only from the bytes kept for
        // the retry.
        EXPECT_TRUE(folder.sync()) << "the sync retries the write that failed";
        EXPECT_EQ(folder.readText("save"), "new 3") << "the last bytes asked for, not an earlier try";
        EXPECT_TRUE(folder.allSaved());
        EXPECT_TRUE(log.contains("saved " + folder.path("save").string() + " again"));
    }
}

} // namespace
} // namespace lf
