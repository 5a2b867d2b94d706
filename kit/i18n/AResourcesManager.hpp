/*
 * Loads resources by path, by numbered run or by folder, and reads JSON into a caller's type.
 * Everything starts as a TextAsset from the engine's resources; when T is Sprite, that text is
 * parsed as a picture description. A missing or unusable resource comes back as an empty optional,
 * a shorter list or a default value. The functions are static and take the engine from the caller,
 * so the class holds no state.
 */
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.hpp"
#include "engine/core/Resources.hpp"
#include "engine/ui/Sprite.hpp"

namespace lf {

// The kit's loader over the app's resource folder, for text resources (TextAsset) and pictures
// (Sprite). Writes its diagnostics only when the configuration's activeLogs holds TBResourceLoad.
class AResourcesManager {
public:
    // A vector of pairs rather than a map, so the folder's order survives; lookups are linear.
    template <class T> using Dictionary = std::vector<std::pair<std::string, T>>;

    template <class T> static std::optional<T> Load(Engine& engine, std::string_view path);
    // path + startIndex, path + (startIndex + 1)... up to the first missing one.
    template <class T>
    static std::vector<T> LoadIterator(Engine& engine, std::string_view path, int startIndex);
    // Every resource of the folder by name, in the folder's order; a later name replaces an earlier.
    template <class T> static Dictionary<T> LoadDictionary(Engine& engine, std::string_view path);
    // The text resource read as JSON into T; T's default when it is missing or does not fit.
    template <class T> static T LoadJson(Engine& engine, std::string_view file);
    static void UnloadUnusedAssets(Engine& engine);
    static void DebugCheckNbResources(std::string_view /*path*/, int /*count*/) {}

    static void Log(Engine& engine, std::string_view message);

private:
    static std::optional<Sprite> toSprite(std::optional<TextAsset> text);
    template <class T> static Dictionary<T> loadAll(Engine& engine, std::string_view folder);
    template <class T> static constexpr const char* typeName();
    template <class T> static void logCount(Engine& engine, std::string_view path, size_t count);
};

// Any T other than Sprite is named TextAsset, in line with the two kinds Load can return.
template <class T> constexpr const char* AResourcesManager::typeName() {
    if constexpr (std::is_same_v<T, Sprite>) {
        return "Sprite";
    } else {
        return "TextAsset";
    }
}

template <class T> std::optional<T> AResourcesManager::Load(Engine& engine, std::string_view path) {
    auto text = engine.resources().loadText(path);
    if constexpr (std::is_same_v<T, Sprite>) {
        return toSprite(std::move(text));
    } else {
        return text;
    }
}

template <class T>
AResourcesManager::Dictionary<T> AResourcesManager::loadAll(Engine& engine, std::string_view folder) {
    Dictionary<T> out;
    for (TextAsset& text : engine.resources().loadTextsIn(folder)) {
        // Copied first, because the text is moved from below and its name would go with it.
        std::string name = text.name;
        if constexpr (std::is_same_v<T, Sprite>) {
            // A picture that gives no sprite is left out, so the result can be shorter than the
            // folder.
            if (auto sprite = toSprite(std::move(text))) {
                out.emplace_back(std::move(name), std::move(*sprite));
            }
        } else {
            out.emplace_back(std::move(name), std::move(text));
        }
    }
    return out;
}

template <class T> void AResourcesManager::logCount(Engine& engine, std::string_view path, size_t count) {
    Log(engine, "[" + std::string(path) + "] : " + std::to_string(count) + " " + typeName<T>() + " load !");
}

template <class T>
std::vector<T> AResourcesManager::LoadIterator(Engine& engine, std::string_view path, int startIndex) {
    std::vector<T> out;
    // Has no upper bound; the first gap ends it. With path "item_", startIndex 1 and resources
    // item_1, item_2 and item_4, it returns two items and never asks for item_4.
    for (int i = startIndex;; ++i) {
        auto item = Load<T>(engine, std::string(path) + std::to_string(i));
        if (!item) {
            break;
        }
        out.push_back(std::move(*item));
    }
    logCount<T>(engine, path, out.size());
    return out;
}

template <class T>
AResourcesManager::Dictionary<T> AResourcesManager::LoadDictionary(Engine& engine, std::string_view path) {
    Dictionary<T> out;
    for (auto& [name, item] : loadAll<T>(engine, path)) {
        // The init capture gives the lambda an ordinary reference, since C++17 does not let it
        // capture a structured binding directly.
        auto it =
            std::find_if(out.begin(), out.end(), [&key = name](const auto& e) { return e.first == key; });
        if (it != out.end()) {
            // The replaced entry keeps its first position: names A, B, A give A with the later
            // item, then B, and the logged count is 2.
            it->second = std::move(item);
        } else {
            out.emplace_back(name, std::move(item));
        }
    }
    logCount<T>(engine, path, out.size());
    return out;
}

// T must be default-constructible and readable by nlohmann::json. A missing file is logged when
// the category is on; text that does not parse or fit gives the default without a line.
template <class T> T AResourcesManager::LoadJson(Engine& engine, std::string_view file) {
    auto text = Load<TextAsset>(engine, file);
    if (!text) {
        Log(engine, "[JSON]: " + std::string(file) + " not found !");
        return T{};
    }
    // The false argument turns parse exceptions off, so bad text comes back as a discarded value.
    auto j = nlohmann::json::parse(text->text, nullptr, false);
    if (j.is_discarded()) {
        return T{};
    }
    // Valid JSON can still have the wrong shape for T, which get reports by throwing; only the
    // library's own exceptions are caught, so others from a custom conversion reach the caller.
    try {
        return j.get<T>();
    } catch (const nlohmann::json::exception&) {
        return T{};
    }
}

} // namespace lf
