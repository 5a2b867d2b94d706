/*
 * Gathers facts about the machine from Linux system files and POSIX calls. collect() drives the
 * rest: private helpers fetch raw text or numbers, and the static parsers, which take text and
 * touch no files, pick values out of it through field() and trim(). A source that cannot be read
 * yields empty text or 0, so one missing fact does not stop the others from being filled in.
 */
#include "engine/platform/DeviceFacts.hpp"

#ifndef __EMSCRIPTEN__
#include <openssl/evp.h>
#endif
#include <sys/utsname.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>

namespace lf {

namespace {

// Streams to the end instead of asking for a size first, because files under /proc report a size
// of 0. A file that cannot be opened gives an empty string.
std::string readFile(const char* path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string trim(std::string_view text) {
    size_t begin = text.find_first_not_of(" \t\r\n\"'");
    // Nothing but blanks and quotes: substr would throw if given npos as its start.
    if (begin == std::string_view::npos) {
        return {};
    }
    size_t end = text.find_last_not_of(" \t\r\n\"'");
    return std::string(text.substr(begin, end - begin + 1));
}

// The value of the first "name: value" (or name=value) line whose name is one of names.
std::string field(std::string_view text, std::initializer_list<std::string_view> names, char separator) {
    // The whole text is searched for one name before the next is tried, so an earlier name wins
    // even when a later one stands on a line above it.
    for (std::string_view name : names) {
        size_t pos = 0;
        while (pos < text.size()) {
            size_t end = text.find('\n', pos);
            std::string_view line = text.substr(pos, end == std::string_view::npos ? text.npos : end - pos);
            size_t split = line.find(separator);
            if (split != std::string_view::npos && trim(line.substr(0, split)) == name) {
                // Only the first separator splits the line, so the value may contain more of them.
                // An empty value is returned as it is, without trying the remaining names.
                return trim(line.substr(split + 1));
            }
            if (end == std::string_view::npos) {
                break;
            }
            pos = end + 1;
        }
    }
    return {};
}

std::string machineId() {
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        if (std::string id = trim(readFile(path)); !id.empty()) {
            return id;
        }
    }
    char host[256] = {};
    // The call is told the buffer is one byte shorter, so the last zero stays in place and ends
    // the string even if the name is cut.
    return gethostname(host, sizeof host - 1) == 0 ? std::string(host) : std::string{};
}

std::string machineModel() {
    std::string vendor = trim(readFile("/sys/devices/virtual/dmi/id/sys_vendor"));
    std::string product = trim(readFile("/sys/devices/virtual/dmi/id/product_name"));
    std::string model = vendor.empty() ? product : product.empty() ? vendor : vendor + " " + product;
    if (!model.empty()) {
        return model;
    }
    // Without vendor and product, the hardware name from uname, such as "x86_64", serves as the
    // model.
    utsname names{};
    return uname(&names) == 0 ? std::string(names.machine) : std::string{};
}

std::string operatingSystem() {
    std::string name = DeviceFacts::osNameFrom(readFile("/etc/os-release"));
    utsname names{};
    if (uname(&names) != 0) {
        return name;
    }
    std::string kernel = std::string(names.sysname) + " " + names.release;
    return name.empty() ? kernel : name + " (" + kernel + ")";
}

int32_t systemMemoryMegabytes() {
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) {
        return 0;
    }
    // Widened before multiplying: 4194304 pages of 4096 bytes make 17179869184 bytes, too many for
    // 32 bits, and give 16384.
    return static_cast<int32_t>(static_cast<long long>(pages) * pageSize / (1024LL * 1024));
}

} // namespace

DeviceFacts DeviceFacts::collect(std::string_view salt) {
    DeviceFacts facts;
    facts.deviceKey = hashedKey(salt, machineId());
    facts.model = machineModel();
    facts.osVersion = operatingSystem();
    facts.memoryMegabytes = systemMemoryMegabytes();
    facts.processorCount = static_cast<int32_t>(std::thread::hardware_concurrency());
    std::string cpuinfo = readFile("/proc/cpuinfo");
    facts.processorType = processorTypeFrom(cpuinfo);
    facts.processorMegahertz = processorMegahertzFrom(cpuinfo);
    // Some kernels list no "cpu MHz" line; the cpufreq file then gives the maximum in kHz, so
    // 3600000 becomes 3600.
    if (facts.processorMegahertz == 0) {
        std::string khz = trim(readFile("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq"));
        facts.processorMegahertz = khz.empty() ? 0 : static_cast<int32_t>(std::atol(khz.c_str()) / 1000);
    }
    return facts;
}

std::string DeviceFacts::hashedKey(std::string_view salt, std::string_view id) {
    // Hashing an empty id would give every machine without one the same key for a given salt.
    if (id.empty()) {
        return {};
    }
#ifdef __EMSCRIPTEN__
    // The browser build has no digest library, and a page has no machine identifier to protect.
    (void)salt;
    return {};
#else
    std::string input = std::string(salt) + ":" + std::string(id);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!EVP_Digest(input.data(), input.size(), digest, &length, EVP_sha256(), nullptr)) {
        return {};
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first, so the byte 0xA7 becomes "a7"; the 32 bytes of SHA-256 give 64
        // characters.
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 0xF];
    }
    return out;
#endif
}

std::string DeviceFacts::processorTypeFrom(std::string_view cpuinfo) {
    return field(cpuinfo, {"model name", "Hardware", "Processor"}, ':');
}

int32_t DeviceFacts::processorMegahertzFrom(std::string_view cpuinfo) {
    std::string mhz = field(cpuinfo, {"cpu MHz"}, ':');
    // Rounded, not cut: "2899.998" gives 2900.
    return mhz.empty() ? 0 : static_cast<int32_t>(std::lround(std::atof(mhz.c_str())));
}

std::string DeviceFacts::osNameFrom(std::string_view osRelease) {
    return field(osRelease, {"PRETTY_NAME"}, '=');
}

} // namespace lf
