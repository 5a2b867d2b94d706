// libFuzzer harness of the preference store: any file is loaded without a fault (damaged ones are
// set aside), and a store that loaded writes a file that loads again undamaged with the same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

#include "engine/platform/Log.hpp"
#include "engine/storage/DataFolder.hpp"
#include "engine/storage/PrefsStore.hpp"

namespace {

lf::DataFolder& folder() {
    static lf::DataFolder dir(std::filesystem::temp_directory_path() /
                              ("lanternfall-fuzz-" + std::to_string(::getpid())));
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lf::DataFolder& dir = folder();
    lf::Log log(0);
    dir.remove("prefs.json.bak");
    dir.writeAtomic("prefs.json", std::string_view(reinterpret_cast<const char*>(data), size));
    lf::PrefsStore store(dir, log);
    store.load();
    if (store.damagedAtLoad()) {
        return 0;
    }
    store.setInt("fuzz", 1);
    if (!store.flush()) {
        std::abort();
    }
    lf::PrefsStore reread(dir, log);
    reread.load();
    if (reread.damagedAtLoad() || reread.getInt("fuzz") != 1) {
        std::abort();
    }
    return 0;
}
