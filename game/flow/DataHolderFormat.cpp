/*
 * Converts a DataHolder to and from a tagged, little-endian byte stream. Both encoders run the
 * same template, one into a growing vector and one into a caller's buffer, so their bytes agree.
 * Decoding moves a single ByteReader forward through header, libraries, class name, member names,
 * types, library id, values and end mark, so the read helpers must be called in exactly that
 * order. The first missing or unexpected piece ends it with nullopt, and no partly filled
 * DataHolder gets out.
 */
#include "game/flow/DataHolderFormat.hpp"

#include "game/flow/DataHolder.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace lf {
namespace {

// These values are the bytes in the stream itself, so changing one makes existing run files
// unreadable.
enum class RecordType : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithMembersAndTypes = 5,
    MessageEnd = 11,
    BinaryLibrary = 12,
};
constexpr uint8_t kBinaryTypePrimitive = 0;
constexpr uint8_t kPrimitiveInt32 = 8;

// The writer puts this id in the header and again in the class record; the reader accepts a
// different root id as long as both places agree.
constexpr int32_t kRootId = 1;
constexpr int32_t kNoHeaders = -1;
constexpr int32_t kMajorVersion = 1;
constexpr int32_t kMinorVersion = 0;
constexpr int32_t kLibraryId = 2;
// The reader needs a readable string here but does not compare it, unlike the class name below,
// which must match exactly.
constexpr std::string_view kLibraryName =
    "Lanternfall, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
constexpr std::string_view kClassName = "DataHolder";

// Limits that keep a hostile file from making the reader allocate or loop much.
constexpr size_t kMaxStringBytes = 1024;
// Larger than the five known members because a stream may carry extra Int32 members, which are
// read and dropped.
constexpr int32_t kMaxMembers = 64;
constexpr size_t kMaxLibraries = 16;
constexpr int kMaxLengthPrefixBytes = 5;

// Ties a name in the stream to a field, for writing and reading alike. Changing a name string
// makes older files fail to decode; renaming only the struct field does not.
struct Member {
    std::string_view name;
    int32_t DataHolder::*field;
};
// Declared order, which is also the order written.
constexpr std::array<Member, 5> kMembers{{
    {"int_CoinCount", &DataHolder::int_CoinCount},
    {"int_CurrentAddHeroesLevel", &DataHolder::int_CurrentAddHeroesLevel},
    {"int_CurrentEnemyLevel", &DataHolder::int_CurrentEnemyLevel},
    {"int_CurrentUpgradeAllAttacksLevel", &DataHolder::int_CurrentUpgradeAllAttacksLevel},
    {"int_currentPoints", &DataHolder::int_currentPoints},
}};

template <class Out> void putByte(Out& out, uint8_t value) {
    out.push_back(value);
}

// Low byte first, taken from the unsigned copy of the bits: 258 goes out as 02 01 00 00 and -1 as
// FF FF FF FF.
template <class Out> void putInt32(Out& out, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<uint8_t>(bits >> shift));
    }
}

template <class Out> void putRecordType(Out& out, RecordType type) {
    putByte(out, static_cast<uint8_t>(type));
}

// Length as 7-bit groups, low group first, high bit set while more follow.
template <class Out> void putString(Out& out, std::string_view text) {
    auto length = static_cast<uint32_t>(text.size());
    while (length >= 0x80) {
        // The cast keeps the low seven bits plus the continuation bit. A length of 300 gives AC,
        // then 300 >> 7 = 2 ends the loop and goes out as 02.
        out.push_back(static_cast<uint8_t>(length | 0x80));
        length >>= 7;
    }
    out.push_back(static_cast<uint8_t>(length));
    for (char c : text) {
        out.push_back(static_cast<uint8_t>(c));
    }
}

// A cursor over untrusted bytes: every read checks the remaining length first.
class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    bool atEnd() const { return position_ == bytes_.size(); }

    std::optional<uint8_t> byte() {
        if (atEnd()) {
            return std::nullopt;
        }
        return bytes_[position_++];
    }

    std::optional<int32_t> int32() {
        // position_ never passes the size, so this subtraction cannot wrap. A short read leaves
        // the cursor where it was.
        if (bytes_.size() - position_ < 4) {
            return std::nullopt;
        }
        uint32_t bits = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            bits |= static_cast<uint32_t>(bytes_[position_++]) << shift;
        }
        return static_cast<int32_t>(bits);
    }

    // The view points into the input, so it lives as long as the input does.
    std::optional<std::string_view> string() {
        const auto length = lengthPrefix();
        // On failure the length prefix may already be consumed, so a caller has to give up on the
        // stream rather than try another read.
        if (!length || *length > kMaxStringBytes || bytes_.size() - position_ < *length) {
            return std::nullopt;
        }
        const auto* start = reinterpret_cast<const char*>(bytes_.data() + position_);
        position_ += *length;
        return std::string_view(start, *length);
    }

private:
    std::optional<size_t> lengthPrefix() {
        size_t length = 0;
        for (int i = 0; i < kMaxLengthPrefixBytes; ++i) {
            const auto part = byte();
            if (!part) {
                return std::nullopt;
            }
            // Undoes the grouping of putString: AC 02 gives 44, then 2 << 7 = 256, together 300.
            // If the fifth byte still has its high bit set, the loop runs out and the length is
            // refused.
            length |= static_cast<size_t>(*part & 0x7F) << (7 * i);
            if ((*part & 0x80) == 0) {
                return length;
            }
        }
        return std::nullopt;
    }

    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
};

// Returns the root object id.
std::optional<int32_t> readHeader(ByteReader& in) {
    // An empty optional is unequal to every plain value, so this one comparison turns away both a
    // wrong byte and the end of the input. Later checks rely on the same rule.
    if (in.byte() != static_cast<uint8_t>(RecordType::SerializedStreamHeader)) {
        return std::nullopt;
    }
    const auto rootId = in.int32();
    const auto headerId = in.int32();
    const auto major = in.int32();
    const auto minor = in.int32();
    // The header id only has to be present, whatever its value, while both version numbers must
    // match.
    if (!rootId || !headerId || major != kMajorVersion || minor != kMinorVersion) {
        return std::nullopt;
    }
    return rootId;
}

// Reads library records up to the class record and returns the ids they declared; the class
// record's type byte has been consumed when this succeeds.
std::optional<std::vector<int32_t>> readLibraries(ByteReader& in) {
    std::vector<int32_t> ids;
    while (true) {
        const auto type = in.byte();
        if (type == static_cast<uint8_t>(RecordType::ClassWithMembersAndTypes)) {
            return ids;
        }
        // The cap is tested when another library record starts, so sixteen libraries followed by
        // the class record pass and a seventeenth fails.
        if (type != static_cast<uint8_t>(RecordType::BinaryLibrary) || ids.size() == kMaxLibraries) {
            return std::nullopt;
        }
        const auto id = in.int32();
        if (!id || !in.string() || std::find(ids.begin(), ids.end(), *id) != ids.end()) {
            return std::nullopt;
        }
        ids.push_back(*id);
    }
}

const Member* findMember(std::string_view name) {
    const auto* found =
        std::find_if(kMembers.begin(), kMembers.end(), [name](const Member& m) { return m.name == name; });
    return found == kMembers.end() ? nullptr : found;
}

std::optional<std::vector<std::string_view>> readMemberNames(ByteReader& in) {
    const auto count = in.int32();
    if (!count || *count < 0 || *count > kMaxMembers) {
        return std::nullopt;
    }
    std::vector<std::string_view> names;
    for (int32_t i = 0; i < *count; ++i) {
        const auto name = in.string();
        // Refusing a repeated name here is what readValues depends on: otherwise one member given
        // twice could stand in for one that is absent.
        if (!name || std::find(names.begin(), names.end(), *name) != names.end()) {
            return std::nullopt;
        }
        names.push_back(*name);
    }
    return names;
}

// Every member must be a primitive Int32: the type bytes come as one block of kinds, then one
// primitive type per member.
bool readInt32MemberTypes(ByteReader& in, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (in.byte() != kBinaryTypePrimitive) {
            return false;
        }
    }
    for (size_t i = 0; i < count; ++i) {
        if (in.byte() != kPrimitiveInt32) {
            return false;
        }
    }
    return true;
}

std::optional<DataHolder> readValues(ByteReader& in, const std::vector<std::string_view>& names) {
    DataHolder data;
    size_t known = 0;
    for (const auto name : names) {
        // Read before the name is looked up, because an unknown member's four bytes must also be
        // passed over for the next value to line up.
        const auto value = in.int32();
        if (!value) {
            return std::nullopt;
        }
        if (const auto* member = findMember(name)) {
            data.*(member->field) = *value;
            ++known;
        }
    }
    // Names are unique, so counting the known ones proves all five are there.
    if (known != kMembers.size()) {
        return std::nullopt;
    }
    return data;
}

// Out needs only clear() and push_back(). The order of the writes is the order decode reads in, so
// a change here needs the same change there.
template <class Out> void encodeInto(const DataHolder& data, Out& out) {
    out.clear();
    putRecordType(out, RecordType::SerializedStreamHeader);
    putInt32(out, kRootId);
    putInt32(out, kNoHeaders);
    putInt32(out, kMajorVersion);
    putInt32(out, kMinorVersion);

    putRecordType(out, RecordType::BinaryLibrary);
    putInt32(out, kLibraryId);
    putString(out, kLibraryName);

    putRecordType(out, RecordType::ClassWithMembersAndTypes);
    putInt32(out, kRootId);
    putString(out, kClassName);
    putInt32(out, static_cast<int32_t>(kMembers.size()));
    for (const auto& member : kMembers) {
        putString(out, member.name);
    }
    for (size_t i = 0; i < kMembers.size(); ++i) {
        putByte(out, kBinaryTypePrimitive);
    }
    for (size_t i = 0; i < kMembers.size(); ++i) {
        putByte(out, kPrimitiveInt32);
    }
    putInt32(out, kLibraryId);
    for (const auto& member : kMembers) {
        putInt32(out, data.*(member.field));
    }

    putRecordType(out, RecordType::MessageEnd);
}

} // namespace

std::vector<uint8_t> DataHolderFormat::encode(const DataHolder& data) {
    std::vector<uint8_t> out;
    encodeInto(data, out);
    return out;
}

size_t DataHolderFormat::encode(const DataHolder& data, std::span<uint8_t> out) {
    // Writes what fits and counts the rest, so that a short buffer is told apart.
    struct Sink {
        std::span<uint8_t> bytes;
        size_t size = 0;
        void clear() { size = 0; }
        void push_back(uint8_t b) {
            if (size < bytes.size()) {
                bytes[size] = b;
            }
            ++size;
        }
    } sink{out};
    encodeInto(data, sink);
    // The count runs on past the end of a short buffer, so it is the full length needed. In that
    // case the buffer already holds the start of the stream even though 0 is returned.
    return sink.size <= out.size() ? sink.size : 0;
}

std::optional<DataHolder> DataHolderFormat::decode(std::span<const uint8_t> bytes) {
    ByteReader in(bytes);
    const auto rootId = readHeader(in);
    if (!rootId) {
        return std::nullopt;
    }
    const auto libraries = readLibraries(in);
    // readLibraries has taken the class record's type byte, so the object id comes next. The
    // left-to-right evaluation of || keeps these reads in stream order.
    if (!libraries || in.int32() != rootId || in.string() != kClassName) {
        return std::nullopt;
    }
    const auto names = readMemberNames(in);
    if (!names || !readInt32MemberTypes(in, names->size())) {
        return std::nullopt;
    }
    const auto libraryId = in.int32();
    // The class must refer to a library declared earlier, so a stream with no library record fails
    // here.
    if (!libraryId || std::find(libraries->begin(), libraries->end(), *libraryId) == libraries->end()) {
        return std::nullopt;
    }
    auto data = readValues(in, *names);
    // The end record must also be the last byte; trailing data makes the whole stream invalid.
    if (!data || in.byte() != static_cast<uint8_t>(RecordType::MessageEnd) || !in.atEnd()) {
        return std::nullopt;
    }
    return data;
}

} // namespace lf
