/*
 * Pins down the byte layout in which the five run values are saved and the strictness with which
 * it is read back. A handwritten record serves as the reference for both the encoder and
 * StreamBuilder. The builder then produces streams with a changed class, member list or library,
 * while damage to single bytes is applied to copies of the reference. Decoding must return the
 * values for a well-formed stream and nothing for a damaged one, apart from a few bytes that are
 * free to differ. Truncations and seeded random bit flips finish the search for inputs that are
 * wrongly accepted.
 */
#include "game/flow/DataHolderFormat.hpp"
#include "game/flow/DataHolder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <random>
#include <string>
#include <vector>

namespace lf {
namespace {

using Bytes = std::vector<uint8_t>;

// The file of a fresh stage (3 coins, everything else 0), written out by hand.
// clang-format off
const Bytes kFreshRun = {
    // Header: record 0, root id 1, header id -1, version 1.0.
    0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    // Library: record 12, id 2, name "Lanternfall, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null".
    0x0C, 0x02, 0x00, 0x00, 0x00,
    0x42,
    0x4C, 0x61, 0x6E, 0x74, 0x65, 0x72, 0x6E, 0x66, 0x61, 0x6C, 0x6C, 0x2C, 0x20, 0x56, 0x65, 0x72,
    0x73, 0x69, 0x6F, 0x6E, 0x3D, 0x30, 0x2E, 0x30, 0x2E, 0x30, 0x2E, 0x30, 0x2C, 0x20, 0x43, 0x75,
    0x6C, 0x74, 0x75, 0x72, 0x65, 0x3D, 0x6E, 0x65, 0x75, 0x74, 0x72, 0x61, 0x6C, 0x2C, 0x20, 0x50,
    0x75, 0x62, 0x6C, 0x69, 0x63, 0x4B, 0x65, 0x79, 0x54, 0x6F, 0x6B, 0x65, 0x6E, 0x3D, 0x6E, 0x75,
    0x6C, 0x6C,
    // Class with members and types: record 5, object id 1, 0x0A bytes "DataHolder", 5 members.
    0x05, 0x01, 0x00, 0x00, 0x00,
    0x0A,
    0x44, 0x61, 0x74, 0x61, 0x48, 0x6F, 0x6C, 0x64, 0x65, 0x72,
    0x05, 0x00, 0x00, 0x00,
    // "int_CoinCount"
    0x0D,
    0x69, 0x6E, 0x74, 0x5F, 0x43, 0x6F, 0x69, 0x6E, 0x43, 0x6F, 0x75, 0x6E, 0x74,
    // "int_CurrentAddHeroesLevel"
    0x19,
    0x69, 0x6E, 0x74, 0x5F, 0x43, 0x75, 0x72, 0x72, 0x65, 0x6E, 0x74, 0x41, 0x64, 0x64, 0x48, 0x65,
    0x72, 0x6F, 0x65, 0x73, 0x4C, 0x65, 0x76, 0x65, 0x6C,
    // "int_CurrentEnemyLevel"
    0x15,
    0x69, 0x6E, 0x74, 0x5F, 0x43, 0x75, 0x72, 0x72, 0x65, 0x6E, 0x74, 0x45, 0x6E, 0x65, 0x6D, 0x79,
    0x4C, 0x65, 0x76, 0x65, 0x6C,
    // "int_CurrentUpgradeAllAttacksLevel"
    0x21,
    0x69, 0x6E, 0x74, 0x5F, 0x43, 0x75, 0x72, 0x72, 0x65, 0x6E, 0x74, 0x55, 0x70, 0x67, 0x72, 0x61,
    0x64, 0x65, 0x41, 0x6C, 0x6C, 0x41, 0x74, 0x74, 0x61, 0x63, 0x6B, 0x73, 0x4C, 0x65, 0x76, 0x65,
    0x6C,
    // "int_currentPoints"
    0x11,
    0x69, 0x6E, 0x74, 0x5F, 0x63, 0x75, 0x72, 0x72, 0x65, 0x6E, 0x74, 0x50, 0x6F, 0x69, 0x6E, 0x74,
    0x73,
    // Five members of the primitive kind, each an Int32, defined by library 2.
    0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x08, 0x08, 0x08, 0x08, 0x02, 0x00, 0x00, 0x00,
    // Values 3, 0, 0, 0, 0.
    0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00,
    // Message end.
    0x0B,
};
// clang-format on

constexpr uint8_t kPrimitive = 0;
// A member of this kind has no primitive type byte, and its value is a nested string record
// instead of four plain bytes.
constexpr uint8_t kStringKind = 1;
constexpr uint8_t kInt32 = 8;
// Appears only as a type byte, to show that the decoder refuses a member declared with a different
// width.
constexpr uint8_t kInt64 = 9;

// The defaults describe an Int32 of value 0, so a name alone is a complete member.
struct MemberSpec {
    std::string name;
    uint8_t kind = kPrimitive;
    int32_t value = 0;
    uint8_t primitive = kInt32;
};

// Builds streams that differ from a valid run file in one chosen way. Its defaults give exactly
// kFreshRun, which one test checks, so every refusal below is down to the one change.
struct StreamBuilder {
    int32_t rootId = 1;
    // A list rather than a map, so that a case can declare the same id twice or control the order.
    std::vector<std::pair<int32_t, std::string>> libraries{
        {2, "Lanternfall, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"}};
    int32_t objectId = 1;
    std::string className = "DataHolder";
    std::vector<MemberSpec> members{{"int_CoinCount", kPrimitive, 3},
                                    {"int_CurrentAddHeroesLevel"},
                                    {"int_CurrentEnemyLevel"},
                                    {"int_CurrentUpgradeAllAttacksLevel"},
                                    {"int_currentPoints"}};
    // Written as it stands, without a check against the list above, so a case can point the class
    // at an undeclared library.
    int32_t classLibraryId = 2;

    // Writes the header, the libraries, the class record, the values and the end byte. The member
    // data is laid out in columns: first all names, then all kinds, then the primitive types and
    // finally the values. That is why the members are walked several times. Nothing is validated,
    // since producing faulty streams is the purpose.
    Bytes build() const {
        Bytes out{0x00};
        int32(out, rootId);
        int32(out, -1);
        int32(out, 1);
        int32(out, 0);
        for (const auto& [id, name] : libraries) {
            out.push_back(0x0C);
            int32(out, id);
            string(out, name);
        }
        out.push_back(0x05);
        int32(out, objectId);
        string(out, className);
        int32(out, static_cast<int32_t>(members.size()));
        for (const auto& member : members) {
            string(out, member.name);
        }
        for (const auto& member : members) {
            out.push_back(member.kind);
        }
        // This column has entries for primitive members only, so it is shorter than the kinds
        // column when a string is present.
        for (const auto& member : members) {
            if (member.kind == kPrimitive) {
                out.push_back(member.primitive);
            }
        }
        int32(out, classLibraryId);
        for (const auto& member : members) {
            if (member.kind == kStringKind) {
                // An inline string object: record 6, its id, its text.
                out.push_back(0x06);
                // Id 7 differs from the default object id 1 and library id 2, so the string's kind
                // is the only thing wrong. The cases use at most one string member, so the id does
                // not repeat within a stream.
                int32(out, 7);
                string(out, std::to_string(member.value));
            } else {
                // Always four bytes, so a member typed otherwise is told apart by its type byte alone.
                int32(out, member.value);
            }
        }
        out.push_back(0x0B);
        return out;
    }

    // Lowest byte first: 0x01020304 becomes 04 03 02 01. Going through uint32_t makes the shift
    // work on the plain bit pattern for negative values too, so -1 becomes four FF bytes.
    static void int32(Bytes& out, int32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> shift));
        }
    }
    // The length comes first, seven bits per byte with the low group in front, and the top bit set
    // while more bytes follow. The 66 characters of the default library name fit in one byte,
    // 0x42, while 1024 becomes 0x80 0x08. An empty text still gets its single zero byte.
    static void string(Bytes& out, const std::string& text) {
        for (size_t length = text.size();; length >>= 7) {
            out.push_back(static_cast<uint8_t>((length & 0x7F) | (length >= 0x80 ? 0x80 : 0)));
            if (length < 0x80) {
                break;
            }
        }
        out.insert(out.end(), text.begin(), text.end());
    }
};

const DataHolder kFreshValues{3, 0, 0, 0, 0};

// Encoder, decoder and builder are each held against the handwritten bytes, so a mistake shared by
// encode and decode cannot hide behind a successful round trip.
TEST(DataHolderFormat, FreshRunIsWrittenByteForByte) {
    EXPECT_EQ(DataHolderFormat::encode(kFreshValues), kFreshRun);
    EXPECT_EQ(DataHolderFormat::decode(kFreshRun), kFreshValues);
    EXPECT_EQ(StreamBuilder{}.build(), kFreshRun);
}

TEST(DataHolderFormat, CallersBufferGetsTheSameBytesOrNoneWhenShort) {
    std::array<uint8_t, 512> room{};
    // The record takes 258 bytes, so 512 leave room to spare and the returned size tells where it
    // ends.
    const size_t size = DataHolderFormat::encode(kFreshValues, room);
    EXPECT_EQ(Bytes(room.begin(), room.begin() + static_cast<std::ptrdiff_t>(size)), kFreshRun);
    // With one byte too few the result is 0, not the size that would have been needed.
    EXPECT_EQ(DataHolderFormat::encode(kFreshValues, std::span(room).first(kFreshRun.size() - 1)), 0u);
}

TEST(DataHolderFormat, EveryValueRoundTripsAtTheSameFileLength) {
    // The values include both ends of the int32 range, negatives, and 0x7F and 0x80, where a
    // variable-length number would grow. Each value takes four bytes whatever its size, so the
    // file length stays the same.
    const DataHolder cases[] = {
        {},
        {8, 0, 1, 0, 250},
        {1, 2, 3, 4, 5},
        {INT32_MAX, INT32_MIN, -1, 0x7F, 0x80},
        {-3, 256, 65536, INT32_MIN + 1, INT32_MAX - 1},
    };
    for (const auto& data : cases) {
        const auto bytes = DataHolderFormat::encode(data);
        EXPECT_EQ(bytes.size(), kFreshRun.size());
        EXPECT_EQ(DataHolderFormat::decode(bytes), data) << data.int_CoinCount;
    }
}

TEST(DataHolderFormat, ValuesAreStoredLittleEndianInDeclaredOrder) {
    const auto bytes = DataHolderFormat::encode({0x01020304, 5, 6, 7, -2});
    // The last 21 bytes are five values of four bytes and the end byte.
    const Bytes tail(bytes.end() - 21, bytes.end());
    // clang-format off
    const Bytes expected = {0x04, 0x03, 0x02, 0x01,  5, 0, 0, 0,  6, 0, 0, 0,  7, 0, 0, 0,  0xFE, 0xFF, 0xFF, 0xFF,
                            0x0B};
    // clang-format on
    EXPECT_EQ(tail, expected);
}

TEST(DataHolderFormat, MembersAreTakenByNameInAnyOrder) {
    StreamBuilder stream;
    // The values are numbered by their place in DataHolder, not in the stream. Reading by position
    // would put 50 into the coins, and the unknown member's 99 must not turn up anywhere.
    stream.members = {{"int_currentPoints", kPrimitive, 50},
                      {"int_CurrentEnemyLevel", kPrimitive, 30},
                      {"int_Unknown", kPrimitive, 99},
                      {"int_CoinCount", kPrimitive, 10},
                      {"int_CurrentUpgradeAllAttacksLevel", kPrimitive, 40},
                      {"int_CurrentAddHeroesLevel", kPrimitive, 20}};
    EXPECT_EQ(DataHolderFormat::decode(stream.build()), (DataHolder{10, 20, 30, 40, 50}));
}

TEST(DataHolderFormat, AcceptsAnyLibraryNamesAndExtraMembersUpToTheLimits) {
    StreamBuilder stream;
    // The class belongs to the second library, whose name has exactly the longest accepted length,
    // 1024.
    stream.libraries = {{5, "Other, Version=1.2.3.4"}, {9, std::string(1024, 'x')}};
    stream.classLibraryId = 9;
    // Fills the five real members up to 64, the largest accepted number. The value -7 would show
    // if an extra member leaked into the result.
    while (stream.members.size() < 64) {
        stream.members.push_back({"int_Extra" + std::to_string(stream.members.size()), kPrimitive, -7});
    }
    EXPECT_EQ(DataHolderFormat::decode(stream.build()), kFreshValues);
}

TEST(DataHolderFormat, RefusesStreamsThatAreNotExactlyOneDataHolder) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*change)(StreamBuilder&);
    };
    // The two cases of a repeated member differ in their count. The first has six members with all
    // names present. The second still has five, so counting alone would pass it although
    // int_currentPoints is missing.
    const Case cases[] = {
        {"another class", [](StreamBuilder& s) { s.className = "Evil"; }},
        {"class name with a namespace", [](StreamBuilder& s) { s.className = "Game.DataHolder"; }},
        {"a String member", [](StreamBuilder& s) { s.members[2].kind = kStringKind; }},
        {"an Int64 member", [](StreamBuilder& s) { s.members[0].primitive = kInt64; }},
        {"an extra String member",
         [](StreamBuilder& s) {
             s.members.push_back({"int_Note", kStringKind});
         }},
        {"a member missing", [](StreamBuilder& s) { s.members.pop_back(); }},
        {"a member twice", [](StreamBuilder& s) { s.members.push_back({"int_CoinCount"}); }},
        {"a member twice in place of another",
         [](StreamBuilder& s) { s.members.back().name = "int_CoinCount"; }},
        {"object id other than the root", [](StreamBuilder& s) { s.objectId = 2; }},
        {"undeclared library", [](StreamBuilder& s) { s.classLibraryId = 3; }},
        {"no library", [](StreamBuilder& s) { s.libraries.clear(); }},
        {"a library declared twice", [](StreamBuilder& s) { s.libraries.push_back(s.libraries.front()); }},
        {"a library name past the limit",
         [](StreamBuilder& s) { s.libraries.front().second = std::string(1025, 'x'); }},
        {"too many members",
         [](StreamBuilder& s) {
             // Sixty more make 65 members, one past the limit that the test above still accepts.
             for (int i = 0; i < 60; ++i) {
                 s.members.push_back({"int_Extra" + std::to_string(i)});
             }
         }},
    };
    for (const auto& c : cases) {
        // A new builder for each case keeps the changes from adding up.
        StreamBuilder stream;
        c.change(stream);
        EXPECT_EQ(DataHolderFormat::decode(stream.build()), std::nullopt) << c.what;
    }
}

TEST(DataHolderFormat, RefusesDamagedRecordsAroundAValidBody) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Applies one change to a copy, so the reference record stays intact for the other cases.
    auto with = [](auto change) {
        Bytes bytes = kFreshRun;
        change(bytes);
        return bytes;
    };
    // The header takes 17 bytes. The library record adds its type byte, four id bytes and a length
    // byte, then 0x42 bytes of name, which puts the class record at offset 89.
    constexpr size_t kClassRecordAt = 17 + 6 + 0x42;
    // Past the record type and the four bytes of the object id lies the length prefix of the class
    // name.
    constexpr size_t kClassNameAt = kClassRecordAt + 5;
    // Offset 9 is the low byte of the major version, after the type byte and two four-byte ids.
    // Raising the library name length to 0x43 makes the name swallow the type byte of the class
    // record, so what follows is read one byte off.
    const Case cases[] = {
        {"empty", {}},
        {"trailing zero byte", with([](Bytes& b) { b.push_back(0x00); })},
        {"second end record", with([](Bytes& b) { b.push_back(0x0B); })},
        {"second stream", with([](Bytes& b) { b.insert(b.end(), kFreshRun.begin(), kFreshRun.end()); })},
        // Replaced, not written through back(): GCC 12 for ARM64 takes the vector for empty there.
        {"no end record", with([](Bytes& b) {
             // The length stays the same, so the stream is refused for its last byte and not for
             // being short.
             b.pop_back();
             b.push_back(0x00);
         })},
        {"header version 2", with([](Bytes& b) { b[9] = 0x02; })},
        {"not a header first", with([](Bytes& b) { b[0] = 0x0C; })},
        {"record type 4 instead of 5", with([](Bytes& b) { b[kClassRecordAt] = 0x04; })},
        {"length prefix longer than five bytes", with([&](Bytes& b) {
             // The six bytes 8A 80 80 80 80 00 still spell the length 10, so the refusal comes
             // from the size of the prefix and not from a wrong length.
             b[kClassNameAt] = 0x8A;
             b.insert(b.begin() + kClassNameAt + 1, {0x80, 0x80, 0x80, 0x80, 0x00});
         })},
        {"library name one byte too long", with([](Bytes& b) { b[17 + 5] = 0x43; })},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DataHolderFormat::decode(c.bytes), std::nullopt) << c.what;
    }
}

// Covers lengths from 0 up to one byte short of the full record, so a cut inside a number, a name
// or just before the end byte is included.
TEST(DataHolderFormat, EveryTruncationIsRefused) {
    for (size_t length = 0; length < kFreshRun.size(); ++length) {
        EXPECT_EQ(DataHolderFormat::decode(std::span(kFreshRun).first(length)), std::nullopt) << length;
    }
}

// Run under the sanitizers: a flip anywhere must give a record or nothing, never a bad read.
TEST(DataHolderFormat, RandomBitFlipsAreRefusedUnlessTheyHitFreeBytes) {
    // The header id and the library name are not checked; everything else must be intact.
    auto restoreFreeBytes = [](Bytes bytes) {
        // Bytes 5 to 8 hold the header id.
        std::copy(kFreshRun.begin() + 5, kFreshRun.begin() + 9, bytes.begin() + 5);
        // The name's characters start at offset 23. The length byte just before them is not
        // restored, as a changed length must not be accepted.
        std::copy(kFreshRun.begin() + 23, kFreshRun.begin() + 23 + 0x42, bytes.begin() + 23);
        return bytes;
    };
    // A fixed seed repeats the same flips on each run with the same standard library, so a
    // reported round can be reproduced.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<size_t> offset(0, kFreshRun.size() - 1);
    std::uniform_int_distribution<int> flips(1, 4);
    std::uniform_int_distribution<int> bit(0, 7);
    for (int round = 0; round < 20000; ++round) {
        Bytes bytes = kFreshRun;
        for (int i = flips(random); i > 0; --i) {
            // The same bit may be picked twice and end up unchanged, so a round can also test the
            // intact record.
            bytes[offset(random)] ^= static_cast<uint8_t>(1u << bit(random));
        }
        const auto decoded = DataHolderFormat::decode(bytes);
        if (decoded) {
            // Flips in the value bytes are legitimate and simply give other numbers. Encoding the
            // result again must reproduce the input apart from the free bytes, which exposes a
            // decoder that overlooked damage elsewhere.
            EXPECT_EQ(DataHolderFormat::encode(*decoded), restoreFreeBytes(bytes)) << round;
        }
    }
}

} // namespace
} // namespace lf
