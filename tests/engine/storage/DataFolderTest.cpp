#include "engine/storage/DataFolder.hpp"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/resource.h>

#include "ChildProcess.hpp"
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

} // namespace
} // namespace lf
