#include "engine/storage/DataFolder.hpp"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "ChildProcess.hpp"
#include "engine/platform/Log.hpp"
#include "support/TempDir.hpp"

namespace lf {
namespace {

namespace fs = std::filesystem;

void writePlain(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

class DataFolderTest : public testing::Test {
protected:
    std::filesystem::path scratch = test::freshTempDir();
    DataFolder folder{scratch / "saves"};
};

TEST_F(DataFolderTest, CreatesItsRootWithParents) {
    const fs::path deep = scratch / "a" / "b" / "c";
    DataFolder nested(deep);
    EXPECT_TRUE(fs::is_directory(deep));
    EXPECT_EQ(nested.path("x.json"), deep / "x.json");

    writePlain(scratch / "plain", "not a folder");
    EXPECT_THROW(DataFolder(scratch / "plain"), fs::filesystem_error);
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
    EXPECT_THROW(folder.rename("ok", name), std::invalid_argument);
    EXPECT_THROW(folder.rename(name, "ok"), std::invalid_argument);
    // Nothing may have been created beside the folder either.
    EXPECT_FALSE(fs::exists(scratch / "escaped"));
}

INSTANTIATE_TEST_SUITE_P(Names, DataFolderUnsafeNameTest,
                         testing::Values("", ".", "..", "../escaped", "sub/file", "/tmp/escaped", "a\\b",
                                         "..\\escaped", "C:escaped", std::string("pre\0fs.json", 11),
                                         "escaped/"));

TEST_F(DataFolderTest, AcceptsOrdinaryFileNames) {
    for (const std::string name : {"prefs.json", ".hidden", "...", "a..b", "save slot 1.dat", "über.txt"}) {
        EXPECT_TRUE(DataFolder::isSafeName(name)) << name;
        EXPECT_TRUE(folder.writeAtomic(name, std::string_view("ok"))) << name;
        EXPECT_EQ(folder.path(name).parent_path(), folder.root()) << name;
    }
}

TEST_F(DataFolderTest, WritesReplacesAndReadsBackExactBytes) {
    const std::vector<uint8_t> bytes{0, 255, 10, 13, 0, 42};
    ASSERT_TRUE(folder.writeAtomic("blob", bytes));
    EXPECT_EQ(folder.read("blob"), bytes);

    ASSERT_TRUE(folder.writeAtomic("blob", std::string_view("shorter")));
    EXPECT_EQ(folder.readText("blob"), "shorter");
    ASSERT_TRUE(folder.writeAtomic("blob", std::string_view()));
    EXPECT_EQ(folder.readText("blob"), "");
    EXPECT_FALSE(folder.exists("blob.tmp"));

    EXPECT_TRUE(folder.remove("blob"));
    EXPECT_FALSE(folder.exists("blob"));
    EXPECT_FALSE(folder.remove("blob"));
    EXPECT_EQ(folder.read("blob"), std::nullopt);
}

TEST_F(DataFolderTest, ReadsNothingFromAFolder) {
    fs::create_directory(folder.path("dir"));
    EXPECT_TRUE(folder.exists("dir"));
    EXPECT_EQ(folder.read("dir"), std::nullopt);
}

TEST_F(DataFolderTest, OverwritesATemporaryLeftByAnEarlierCrash) {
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
    ASSERT_TRUE(folder.writeAtomic("save", std::string_view("old")));
    const std::string big(64 * 1024, 'n');
    // A file size limit makes the write fail half-way, like a full disk; the child keeps it to itself.
    const int status = test::runInChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1024, 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        return folder.writeAtomic("save", std::string_view(big)) ? 1 : 0;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "write should have failed";
    EXPECT_EQ(folder.readText("save"), "old");
    EXPECT_FALSE(folder.exists("save.tmp"));
}

TEST_F(DataFolderTest, RenameReplacesTheTarget) {
    ASSERT_TRUE(folder.writeAtomic("a", std::string_view("first")));
    ASSERT_TRUE(folder.writeAtomic("b", std::string_view("second")));
    EXPECT_TRUE(folder.rename("a", "b"));
    EXPECT_FALSE(folder.exists("a"));
    EXPECT_EQ(folder.readText("b"), "first");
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
        EXPECT_EQ(r.bytes.size(), status == ReadStatus::Ok ? DataFolder::kMaxFileBytes : 0);
        EXPECT_EQ(folder.read(name).has_value(), status == ReadStatus::Ok || status == ReadStatus::TooLarge)
            << "the plain read has no cap";
    }
}

TEST_F(DataFolderTest, ADamagedFileIsSetAsideAndThePreviousGenerationTakesItsPlace) {
    auto startsGood = [](std::span<const uint8_t> b) { return b.size() >= 4 && b[0] == 'g'; };
    ASSERT_TRUE(folder.writeAtomic("save", std::string_view("good 1")));
    ASSERT_TRUE(folder.writeAtomic("save", std::string_view("good 2")));
    writePlain(folder.path("save"), "bad"); // damaged in place: the previous generation stays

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
    r = folder.readRecovering("save", startsGood);
    EXPECT_TRUE(r.damaged);
    EXPECT_EQ(r.source, Recovered::Source::None);
    EXPECT_FALSE(folder.exists("save"));
    EXPECT_TRUE(fs::is_fifo(folder.path("save.damaged")));

    EXPECT_EQ(folder.readRecovering("missing", startsGood).source, Recovered::Source::None);
    EXPECT_FALSE(folder.readRecovering("missing", startsGood).damaged);
}

class DataFolderSyncTest : public testing::Test {
protected:
    fs::path root = test::freshTempDir();
    double now = 1000;
    Log log;
    DataFolder folder{root, &log, [this] { return now; }};
};

TEST_F(DataFolderSyncTest, WritesComingInAreSyncedAboutOncePerSecond) {
    // A minute of ten saves a second across two files.
    for (int i = 0; i < 600; ++i) {
        now += 0.1;
        ASSERT_TRUE(folder.writeAtomic(i % 2 ? "a" : "b", std::string_view("x")));
        folder.tick();
    }
    EXPECT_GE(folder.syncCount(), 55);
    EXPECT_LE(folder.syncCount(), 61);
    EXPECT_TRUE(folder.writesOk());

    // The last writes wait for the next due tick, or an explicit sync.
    ASSERT_TRUE(folder.writeAtomic("a", std::string_view("last")));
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
        {"the data folder removed", [&] { fs::remove_all(root); }, [&] { fs::create_directories(root); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failure);
        log.clear();
        c.cause();
        for (const char* text : {"new 1", "new 2", "new 3"}) {
            EXPECT_FALSE(folder.writeAtomic("save", std::string_view(text)));
        }
        now += 5;
        folder.tick(); // retried and failing again, silently
        ASSERT_EQ(log.entries().size(), 1u) << "said once for the whole run of failures";
        EXPECT_EQ(log.entries().front().text.find("could not save " + folder.path("save").string() + ": "),
                  0u);
        EXPECT_FALSE(folder.writesOk());
        EXPECT_FALSE(folder.allSaved());
        EXPECT_FALSE(folder.sync());

        c.mend();
        EXPECT_TRUE(folder.sync()) << "the sync retries the write that failed";
        EXPECT_EQ(folder.readText("save"), "new 3") << "the last bytes asked for, not an earlier try";
        EXPECT_TRUE(folder.allSaved());
        EXPECT_TRUE(log.contains("saved " + folder.path("save").string() + " again"));
    }
}

} // namespace
} // namespace lf
