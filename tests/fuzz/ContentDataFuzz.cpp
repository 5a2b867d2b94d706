// libFuzzer harness of the designers' data files: the first byte picks stages.json, waves.json or
// heroes.json, the rest replaces it beside the shipped other two. Any file loads without a fault,
// and what loads stays playable: every stage has prices for the ENEMIES track (its first purchase
// starts the waves), values within their documented ranges.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "content/ContentData.hpp"
#include "engine/platform/Log.hpp"

namespace {

namespace fs = std::filesystem;

constexpr const char* kFiles[] = {"stages.json", "waves.json", "heroes.json"};

const fs::path& folder() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("lanternfall-fuzz-content-" + std::to_string(::getpid()));
        fs::remove_all(d);
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const fs::path& dir = folder();
    const char* damaged = kFiles[data[0] % 3];
    for (const char* name : kFiles) {
        fs::copy_file(lf::ContentData::defaultDir() / name, dir / name, fs::copy_options::overwrite_existing);
    }
    std::ofstream(dir / damaged, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    lf::Log log(0);
    lf::ContentData loaded = lf::ContentData::load(dir, log);
    if (!loaded.problem.empty()) {
        return 0;
    }
    check(!loaded.stages.empty());
    for (const lf::StageWaves& w : loaded.waves) {
        check(!w.enemyLevelPrices.empty() && w.enemyLevelPrices.size() <= 100);
        check(w.target >= 1);
        for (auto* list : {&w.enemyLevelPrices, &w.attackSpeedPrices, &w.newHeroPrices}) {
            for (int32_t price : *list) {
                check(price >= 0 && price <= 1'000'000'000);
            }
        }
    }
    for (const lf::EnemyKind& kind : loaded.enemyKinds) {
        check(kind.health >= 1 && kind.value >= 1);
    }
    return 0;
}
