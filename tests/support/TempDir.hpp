/*
 * Gives the running test a folder of its own, named after its suite and test and emptied by every
 * call, so a second call needs another tag to keep the first folder's files.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace lf::test {

// A fresh, empty folder for the running test, under the build's test folder.
inline std::filesystem::path freshTempDir(const std::string& tag = "") {
    const char* base = std::getenv("LF_TEST_TMP");
    std::filesystem::path root = base ? base : std::filesystem::temp_directory_path() / "lanternfall-tests";
    auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "adhoc";
    // Parameterised names hold slashes, which would nest folders: "All/Save.Load/0" becomes
    // "All_Save.Load_0".
    for (char& c : name) {
        if (c == '/') {
            c = '_';
        }
    }
    auto dir = root / (name + tag);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace lf::test
