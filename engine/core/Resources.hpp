#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Template.hpp"

namespace lf {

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

    void setRoot(std::filesystem::path root) { root_ = std::move(root); }
    const std::filesystem::path& root() const { return root_; }

    // A later template of the same name replaces the earlier one.
    void addTemplate(Template tmpl);
    const Template* findTemplate(std::string_view name) const;

    // nullopt when the path is not a plain relative path or no text file is there.
    std::optional<TextAsset> loadText(std::string_view path) const;
    // Every text file directly in the folder, in name order; empty when the folder is missing.
    std::vector<TextAsset> loadTextsIn(std::string_view folder) const;

    // Segments separated by '/', none empty, "." or "..", and no '\\', ':' or NUL.
    static bool isSafePath(std::string_view path);

private:
    std::filesystem::path root_;
    std::map<std::string, Template, std::less<>> templates_;
};

} // namespace lf
