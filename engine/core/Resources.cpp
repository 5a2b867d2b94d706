/*
 * Keeps templates in a map by name and reads text files below one root folder. A requested path
 * passes isSafePath before it is joined to the root, then the extensions are tried in their listed
 * order, and CappedFile limits how much is read. Failures come back as nullopt, a shorter list or
 * a reason string, and readFile is where they reach the log.
 */
#include "engine/core/Resources.hpp"

#include <algorithm>

#include "engine/platform/Log.hpp"
#include "engine/storage/CappedFile.hpp"

namespace lf {

namespace {

// The match is exact, case included: "EN.json" counts, "EN.JSON" does not.
bool isTextFile(const std::filesystem::path& file) {
    const std::string ext = file.extension().string();
    return std::any_of(std::begin(Resources::kTextExtensions), std::end(Resources::kTextExtensions),
                       [&](std::string_view e) { return e == ext; });
}

} // namespace

void Resources::addTemplate(Template tmpl) {
    // The key is copied out first, because the template that holds the name is moved from in the
    // same call.
    std::string name = tmpl.name;
    templates_.insert_or_assign(std::move(name), std::move(tmpl));
}

// The pointer leads into the map: adding other templates leaves it valid, while adding one of the
// same name changes what it points to.
const Template* Resources::findTemplate(std::string_view name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : &it->second;
}

bool Resources::isSafePath(std::string_view path) {
    if (path.empty()) {
        return false;
    }
    size_t start = 0;
    // The bound is inclusive so that a trailing slash yields one last, empty segment and is
    // refused. "I18n/EN" gives "I18n" and "EN", then start is 8, past the size of 7. A leading
    // slash fails on its empty first segment, which keeps absolute paths out.
    while (start <= path.size()) {
        size_t end = std::min(path.find('/', start), path.size());
        std::string_view segment = path.substr(start, end - start);
        // The explicit length 3 keeps the NUL in the set; without it the view would end after the
        // colon.
        if (segment.empty() || segment == "." || segment == ".." ||
            segment.find_first_of(std::string_view("\\:\0", 3)) != std::string_view::npos) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

std::optional<std::string> Resources::readFile(const std::filesystem::path& file) const {
    ReadResult read = CappedFile::read(file, kMaxTextBytes);
    if (read.status == ReadStatus::Ok) {
        return std::string(read.bytes.begin(), read.bytes.end());
    }
    if (read.status != ReadStatus::Missing && log_) {
        log_->notice("The resource file " + file.string() + " cannot be used (" + read.reason +
                     "); it is left out");
    }
    return std::nullopt;
}

std::string Resources::problemWith(std::string_view path) const {
    if (!isSafePath(path)) {
        return "not a resource name";
    }
    for (std::string_view ext : kTextExtensions) {
        std::filesystem::path file = root_ / (std::string(path) + std::string(ext));
        ReadResult read = CappedFile::read(file, kMaxTextBytes);
        // The first file that is there decides, as in loadText, so a damaged .json is reported
        // even when a good .txt stands beside it.
        if (read.status != ReadStatus::Missing) {
            return read.status == ReadStatus::Ok ? "" : file.string() + ": " + read.reason;
        }
    }
    return "missing";
}

std::optional<TextAsset> Resources::loadText(std::string_view path) const {
    if (!isSafePath(path)) {
        return std::nullopt;
    }
    for (std::string_view ext : kTextExtensions) {
        std::filesystem::path file = root_ / (std::string(path) + std::string(ext));
        std::error_code ec;
        // symlink_status does not follow links, so a link whose target is gone still counts as
        // there and is reported by readFile.
        if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
            continue;
        }
        // A damaged file is said and stands for the resource: no other file is taken in its place.
        if (auto text = readFile(file)) {
            return TextAsset{file.stem().string(), std::move(*text)};
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::vector<TextAsset> Resources::loadTextsIn(std::string_view folder) const {
    std::vector<TextAsset> out;
    if (!isSafePath(folder)) {
        return out;
    }
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // Whatever stands under a text file's name is read, so a folder or a FIFO there is said too.
    for (const auto& entry : std::filesystem::directory_iterator(root_ / folder, ec)) {
        if (isTextFile(entry.path())) {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting makes the result the same on every run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        if (auto text = readFile(file)) {
            out.push_back({file.stem().string(), std::move(*text)});
        }
    }
    return out;
}

} // namespace lf
