// libFuzzer harness of the run file reader: any bytes are read without a fault, and whatever reads
// as a record writes back to bytes that read as the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "game/flow/DataHolder.hpp"
#include "game/flow/DataHolderFormat.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto record = lf::DataHolderFormat::decode(std::span<const uint8_t>(data, size));
    if (!record) {
        return 0;
    }
    auto again = lf::DataHolderFormat::decode(lf::DataHolderFormat::encode(*record));
    if (!again || !(*again == *record)) {
        std::abort();
    }
    return 0;
}
