#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Template.hpp"

namespace lf {

class Log;

// A text resource: its name (the file name without extension) and its content.
struct TextAsset {
    std::string name;
    std::string text;
};

// The app's bundled resources: templates registered by name, and files under one resource folder
// addressed by a path without extension ("I18n/EN"). Paths are plain relative names, so text from
// outside (a stored language code) can never reach a file outside the folder.
class Resources {
public:
    static constexpr std::string_view kTextExtensions[] = {".json", ".txt"};
    // Text resources are tables and small descriptions; anything larger is not one of them.
    static constexpr std::size_t kMaxTextBytes = 1024 * 1024;

    void setRoot(std::filesystem::path root) { root_ = std::move(root); }
    // Where a file that is there but cannot be used (not a regular file, too large, unreadable) is
    // said, once per read, naming it; without a log nothing is said.
    void setLog(Log* log) { log_ = log; }
    const std::filesystem::path& root() const { return root_; }

    // A later template of the same name replaces the earlier one.
    void addTemplate(Template tmpl);
    const Template* findTemplate(std::string_view name) const;

    // nullopt when the path is not a plain relative path or no text file is there.
    std::optional<TextAsset> loadText(std::string_view path) const;
    // Every text file directly in the folder, in name order; empty when the folder is missing.
    std::vector<TextAsset> loadTextsIn(std::string_view folder) const;

    // Why the text file at path cannot be used ("missing", or the file and the reason); empty when
    // it can. Says nothing.
    std::string problemWith(std::string_view path) const;

    // Segments separated by '/', none empty, "." or "..", and no '\\', ':' or NUL.
    static bool isSafePath(std::string_view path);

private:
    std::optional<std::string> readFile(const std::filesystem::path& file) const;

    std::filesystem::path root_;
    Log* log_ = nullptr;
    std::map<std::string, Template, std::less<>> templates_;
};

} // namespace lf
