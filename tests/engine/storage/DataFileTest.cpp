/*
 * Checks that a data file reads either as a JSON object or as null with one error line naming the
 * file. DataFile::read is driven with real files in a fresh temporary folder, so that kind, size,
 * depth and syntax are each refused from disk. DataFile::parse gets text directly and returns
 * either the JSON or a DataFileError carrying line and column.
 */
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "engine/platform/Log.hpp"
#include "engine/storage/DataFile.hpp"
#include "support/TempDir.hpp"

namespace lf {
namespace {

// Keeps the Error entries in log order, so a line of another level would not upset the comparison
// with a single expected error.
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
        const char* place; // after the file's path
    };
    // Each maker gets a path where nothing exists yet. The half-million nest is 1,000,000 bytes,
    // under the limit of 1,048,576, so it passes the size check and has to be stopped by its
    // depth. The truncated text is 16 characters long, which puts its error at column 17, one past
    // the end.
    const Case cases[] = {
        {"missing", [](auto&) {}, ": missing"},
        {"a directory", [](auto& p) { std::filesystem::create_directory(p); }, ": not a regular file"},
        {"a FIFO, which would block the reader", [](auto& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         ": not a regular file"},
        {"too large",
         [](auto& p) { std::ofstream(p) << "{\"a\": \"" << std::string(DataFile::kMaxBytes, 'x') << "\"}"; },
         ": larger than 1048576 bytes"},
        {"nested half a million deep, under the size bound",
         [](auto& p) { std::ofstream(p) << std::string(500'000, '[') << std::string(500'000, ']'); },
         ": nests deeper than 24 levels"},
        {"nested deeper than the bound",
         [](auto& p) {
             // The object is level 1, so 24 lists inside it reach level 25.
             std::ofstream(p) << "{\"a\": " << std::string(DataFile::kMaxDepth, '[')
                              << std::string(DataFile::kMaxDepth, ']') << "}"; // one level too many
         },
         ": nests deeper than 24 levels"},
        {"truncated", [](auto& p) { std::ofstream(p) << "{\"stages\": [1, 2"; },
         ":1:17: not valid JSON: syntax error while parsing array - unexpected end of input; expected ']'"},
        {"an array, not an object", [](auto& p) { std::ofstream(p) << "[1, 2]"; },
         ": holds a JSON array where an object belongs"},
        {"a text, not an object", [](auto& p) { std::ofstream(p) << "\"stages\""; },
         ": holds a JSON text where an object belongs"},
        {"empty", [](auto& p) { std::ofstream{p}; },
         ":1:1: not valid JSON: syntax error while parsing value - unexpected end of input; expected '[', "
         "'{', or a literal"},
    };
    auto dir = test::freshTempDir();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A name of its own for each case keeps a folder or FIFO left by one maker out of the next
        // one's way.
        auto file = dir / ("case" + std::to_string(n++) + ".json");
        c.make(file);
        Log log;
        EXPECT_TRUE(DataFile::read(file, log).is_null());
        EXPECT_EQ(errors(log),
                  std::vector<std::string>{file.string() + c.place + "; using the built-in values"});
    }
}

// The place is where the reader stopped: the last character it read, or one past the end.
TEST(DataFileTest, ASyntaxErrorIsPlacedAtItsLineAndColumn) {
    struct Case {
        const char* text;
        int line;
        int column;
    };
    const Case cases[] = {
        {"{\n  \"a\": 1,\n  \"b\": [1, 2,]\n}", 3, 14}, // a trailing comma
        {"{\n  \"a\": 1\n  \"b\": 2\n}", 3, 5},         // a missing comma, found at the next name
        {"{\"a\": tru}", 1, 10},                        // a misspelt literal, read up to its end
        {"{\"a\": 1,\n", 2, 1},                         // cut off at the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = DataFile::parse(c.text, "waves.json");
        // The pointer is null if the text parsed after all; the assertion then stops the test
        // before it is dereferenced.
        auto* error = std::get_if<DataFileError>(&parsed);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->line, c.line);
        EXPECT_EQ(error->column, c.column);
        // rfind with position 0 matches only at the start, so this pins the prefix and leaves the
        // parser's detail after it open.
        EXPECT_EQ(error->text().rfind("waves.json:" + std::to_string(c.line) + ":" +
                                          std::to_string(c.column) + ": not valid JSON: syntax error",
                                      0),
                  0u)
            << error->text();
    }
    auto fine = DataFile::parse("{\"a\": 1}", "waves.json");
    ASSERT_TRUE(std::holds_alternative<nlohmann::json>(fine));
    EXPECT_EQ(std::get<nlohmann::json>(fine).value("a", 0), 1);
}

TEST(DataFileTest, ANestedObjectWithinTheBoundReadsWhole) {
    auto file = test::freshTempDir() / "ok.json";
    // The top object and kMaxDepth - 1 lists inside it.
    std::string deep = std::string(DataFile::kMaxDepth - 1, '[') + std::string(DataFile::kMaxDepth - 1, ']');
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // read. "n" comes after the deep list to show that reading went on past it.
    std::ofstream(file) << "{\"deep\": " << deep << ", \"n\": 3}";
    Log log;
    auto j = DataFile::read(file, log);
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(j.value("n", 0), 3);
}

} // namespace
} // namespace lf
