#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace lf {

struct DataHolder;

// The run file's bytes: one DataHolder object in the binary object stream format (header, library,
// class-with-types record, five Int32 values, end). Stateless.
class DataHolderFormat {
public:
    // Always the same length, whatever the values.
    static std::vector<uint8_t> encode(const DataHolder& data);
    // The same bytes into out; their count, or 0 when out is too short for them.
    static size_t encode(const DataHolder& data, std::span<uint8_t> out);
    // Reads only a stream holding exactly one DataHolder of Int32 members (found by name, in any
    // order); anything else, damaged or truncated gives nullopt. Never reads past the input.
    static std::optional<DataHolder> decode(std::span<const uint8_t> bytes);
};

} // namespace lf
