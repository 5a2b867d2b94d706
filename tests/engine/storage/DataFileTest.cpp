#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/Log.hpp"
#include "engine/storage/DataFile.hpp"
#include "support/TempDir.hpp"

namespace lf {
namespace {

std::vector<std::string> errors(const Log& log) {
    std::vector<std::string> lines;
    for (const LogEntry& e : log.entries()) {
        if (e.level == LogLevel::Error) {
            lines.push_back(e.text);
        }
    }
    return lines;
}

TEST(DataFileTest, AnythingButASmallFlatEnoughObjectIsOneLineNamingTheFileAndReadsAsNull) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        const char* line;
    };
    const Case cases[] = {
        {"missing", [](auto&) {}, "Content file missing: "},
        {"a directory", [](auto& p) { std::filesystem::create_directory(p); },
         "Content file is not a regular file: "},
        {"a FIFO, which would block the reader", [](auto& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         "Content file is not a regular file: "},
        {"too large",
         [](auto& p) { std::ofstream(p) << "{\"a\": \"" << std::string(DataFile::kMaxBytes, 'x') << "\"}"; },
         "Content file is larger than 1048576 bytes: "},
        {"nested half a million deep, under the size bound",
         [](auto& p) { std::ofstream(p) << std::string(500'000, '[') << std::string(500'000, ']'); },
         "Content file nests deeper than 24 levels: "},
        {"nested deeper than the bound",
         [](auto& p) {
             std::ofstream(p) << "{\"a\": " << std::string(DataFile::kMaxDepth, '[')
                              << std::string(DataFile::kMaxDepth, ']') << "}"; // one level too many
         },
         "Content file nests deeper than 24 levels: "},
        {"truncated", [](auto& p) { std::ofstream(p) << "{\"stages\": [1, 2"; },
         "Content file is not valid JSON: "},
        {"an array, not an object", [](auto& p) { std::ofstream(p) << "[1, 2]"; },
         "Content file holds a JSON array where an object belongs: "},
        {"a text, not an object", [](auto& p) { std::ofstream(p) << "\"stages\""; },
         "Content file holds a JSON text where an object belongs: "},
        {"empty", [](auto& p) { std::ofstream{p}; }, "Content file is not valid JSON: "},
    };
    auto dir = test::freshTempDir();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto file = dir / ("case" + std::to_string(n++) + ".json");
        c.make(file);
        Log log;
        EXPECT_TRUE(DataFile::read(file, log).is_null());
        EXPECT_EQ(errors(log), std::vector<std::string>{c.line + file.string()});
    }
}

TEST(DataFileTest, ANestedObjectWithinTheBoundReadsWhole) {
    auto file = test::freshTempDir() / "ok.json";
    // The top object and kMaxDepth - 1 lists inside it.
    std::string deep = std::string(DataFile::kMaxDepth - 1, '[') + std::string(DataFile::kMaxDepth - 1, ']');
    std::ofstream(file) << "{\"deep\": " << deep << ", \"n\": 3}";
    Log log;
    auto j = DataFile::read(file, log);
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(j.value("n", 0), 3);
}

} // namespace
} // namespace lf
