// libFuzzer harness of the analytics outbox: any file loads without a fault (a damaged one or
// foreign entries set aside), whatever it keeps is a session report of its own key, and the file
// it writes back stays within its reader's cap and loads again with the same sessions.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

#include "engine/platform/Log.hpp"
#include "engine/storage/DataFolder.hpp"
#include "kit/analytics/AnalyticsJson.hpp"
#include "kit/analytics/ReportShape.hpp"
#include "kit/analytics/SessionOutbox.hpp"

namespace {

lf::DataFolder& folder() {
    static lf::DataFolder dir(std::filesystem::temp_directory_path() /
                              ("lanternfall-fuzz-outbox-" + std::to_string(::getpid())));
    return dir;
}

std::string freshReport(const std::string& key) {
    lf::AppData app;
    app.sdk_version = "2.5.0";
    app.session.emplace().key = key;
    return lf::AnalyticsJson::write(app).dump();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using lf::SessionOutbox;
    lf::DataFolder& dir = folder();
    lf::Log log(0);
    for (std::string_view name : {SessionOutbox::kDamagedFileName, SessionOutbox::kForeignFileName}) {
        dir.remove(name);
    }
    dir.writeAtomic(SessionOutbox::kFileName, std::string_view(reinterpret_cast<const char*>(data), size));
    dir.remove(lf::DataFolder::backupName(SessionOutbox::kFileName));

    SessionOutbox outbox(dir, log, 1);
    outbox.load();
    for (const SessionOutbox::Entry& entry : outbox.entries()) {
        if (!lf::ReportShape::problem(entry.body, entry.key).empty()) {
            std::abort();
        }
    }
    const std::string key = "00000000-0000-4000-8000-000000000001";
    if (!outbox.add(key, freshReport(key), 0) ||
        std::filesystem::file_size(dir.path(SessionOutbox::kFileName)) > SessionOutbox::kMaxFileBytes) {
        std::abort();
    }
    SessionOutbox again(dir, log, 2);
    again.load();
    if (again.entries().size() != outbox.entries().size()) {
        std::abort();
    }
    for (size_t i = 0; i < again.entries().size(); ++i) {
        if (again.entries()[i].key != outbox.entries()[i].key ||
            again.entries()[i].body != outbox.entries()[i].body) {
            std::abort();
        }
    }
    return 0;
}
