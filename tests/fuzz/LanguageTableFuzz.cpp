// libFuzzer harness of the language tables and their icons: the input up to its first NUL byte is
// I18n/FR.json, the rest Sprites/I18n/FR.json. Any pair loads without a fault; a table that is a
// JSON object gives every text member as its text, and one that is not leaves the language out
// with a reason to say.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Resources.hpp"
#include "engine/platform/Log.hpp"
#include "kit/i18n/I18nResourcesManager.hpp"

namespace {

namespace fs = std::filesystem;

lf::Engine& engine() {
    static std::unique_ptr<lf::Engine> e = [] {
        fs::path dir = fs::temp_directory_path() / ("lanternfall-fuzz-i18n-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "resources/I18n");
        fs::create_directories(dir / "resources/Sprites/I18n");
        auto made = std::make_unique<lf::Engine>(lf::EngineOptions{dir / "data"});
        made->resources().setRoot(dir / "resources");
        made->log().setEcho(false);
        return made;
    }();
    return *e;
}

void write(const fs::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lf::Engine& e = engine();
    std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t cut = input.find('\0');
    std::string_view table = input.substr(0, cut);
    std::string_view icon = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);
    const fs::path& root = e.resources().root();
    write(root / "I18n/FR.json", table);
    write(root / "Sprites/I18n/FR.json", icon);
    e.log().clear();

    lf::GameObject& holder = e.createObject("tables");
    auto& tables = holder.addComponent<lf::I18nResourcesManager>();
    tables.GetSprite("FR");
    nlohmann::json j = nlohmann::json::parse(table, nullptr, false);
    const lf::I18nResourcesManager::Table* fr = tables.GetStrings("FR");
    if (!j.is_object() || table.size() > lf::Resources::kMaxTextBytes) {
        check(fr == nullptr && !tables.WhyNoTable("FR").empty());
    } else {
        check(fr != nullptr && tables.WhyNoTable("FR").empty());
        for (const auto& [key, value] : j.items()) {
            if (value.is_string()) {
                check(fr->at(key) == value.get<std::string>());
            } else {
                check(fr->find(key) == fr->end());
            }
        }
    }
    e.destroyImmediate(holder);
    return 0;
}
