/*
 * Checks how texts are loaded from a folder and how templates are registered by name. The fixture
 * writes a small folder tree to a fresh temporary directory and points the resources at it, so
 * text lookups run against real files. Templates live in memory, and an engine is made just to
 * have an object to build.
 */
#include "engine/core/Resources.hpp"

#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "support/TempDir.hpp"

namespace lf {
namespace {

class ResourcesTest : public testing::Test {
protected:
    ResourcesTest() {
        resources.setRoot(root);
        std::filesystem::create_directories(root / "I18n");
        write("I18n/FR.json", "{\"a\":\"b\"}");
        write("I18n/DE.txt", "{}");
        write("I18n/notes.md", "not a text resource");
        write("secret.json", "outside the folder");
    }
    // The stream is a temporary, so the file is closed when the statement ends and can be read at
    // once. It creates no directories, which is why they are made first.
    void write(const std::string& path, const std::string& text) { std::ofstream(root / path) << text; }

    std::filesystem::path root = test::freshTempDir() / "res";
    Resources resources;
};

TEST_F(ResourcesTest, TextsAreFoundByPathWithoutExtensionAndListedInNameOrder) {
    auto fr = resources.loadText("I18n/FR");
    ASSERT_TRUE(fr);
    EXPECT_EQ(fr->name, "FR");
    EXPECT_EQ(fr->text, "{\"a\":\"b\"}");
    EXPECT_FALSE(resources.loadText("I18n/IT"));

    auto all = resources.loadTextsIn("I18n");
    // Three files lie in the folder, but the .md one is not counted. DE comes first although FR
    // was written before it.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].name, "DE");
    EXPECT_EQ(all[1].name, "FR");
    EXPECT_TRUE(resources.loadTextsIn("Missing").empty());
}

TEST_F(ResourcesTest, PathsCannotLeaveTheFolder) {
    // I18n/../secret and ../res/secret lead back to the existing res/secret.json, and I18n//FR and
    // I18n/./FR to the existing FR file, so a failed load there means that the path was refused,
    // not that the file was absent.
    for (const char* path : {"I18n/../secret", "../res/secret", "/secret", "I18n//FR", "I18n/./FR",
                             "C:secret", "I18n\\FR", ""}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(Resources::isSafePath(path));
        EXPECT_FALSE(resources.loadText(path));
    }
    EXPECT_TRUE(Resources::isSafePath("Sprites/I18n/FR"));
}

TEST_F(ResourcesTest, TemplatesAreFoundByNameAndALaterOneReplacesTheFirst) {
    int built = 0;
    resources.addTemplate({"Kit", [&](GameObject&) { built = 1; }});
    resources.addTemplate({"Kit", [&](GameObject&) { built = 2; }});
    ASSERT_NE(resources.findTemplate("Kit"), nullptr);
    EXPECT_EQ(resources.findTemplate("Other"), nullptr);
    Engine engine(EngineOptions{root.parent_path() / "data", 1, true});
    // The build function is called directly and notes which registration it came from: 2 shows
    // that the later one took over.
    resources.findTemplate("Kit")->build(engine.createObject("copy"));
    EXPECT_EQ(built, 2);
}

} // namespace
} // namespace lf
