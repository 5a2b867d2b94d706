/*
 * Feeds fixed texts to the static hashing and parsing helpers and compares exact results, then
 * calls collect() on the real machine, where only the key length and positive numbers can be
 * asserted because the values differ from host to host.
 */
#include <gtest/gtest.h>

#include "engine/platform/DeviceFacts.hpp"

namespace lf {
namespace {

TEST(DeviceFacts, KeyIsASaltedOneWayHashOfTheMachineId) {
    std::string key = DeviceFacts::hashedKey("lanternfall", "0123456789abcdef");
    EXPECT_EQ(key.size(), 64u);
    EXPECT_EQ(key, DeviceFacts::hashedKey("lanternfall", "0123456789abcdef"));
    EXPECT_EQ(key.find("0123456789abcdef"), std::string::npos);
    EXPECT_NE(key, DeviceFacts::hashedKey("other-app", "0123456789abcdef"));
    // This id differs from the first only in its last digit, e instead of f, so the hash must
    // depend on the id right to its end.
    EXPECT_NE(key, DeviceFacts::hashedKey("lanternfall", "0123456789abcdee"));
    // SHA-256 of "a:b", so the hash stays the same across builds and libraries.
    EXPECT_EQ(DeviceFacts::hashedKey("a", "b"),
              "6783a31eabf68ccc0660f935c0826282bdd2241f3a80a9f2d10d59aea9ebb5d8");
    EXPECT_EQ(DeviceFacts::hashedKey("lanternfall", ""), "");
}

TEST(DeviceFacts, ReadsProcessorAndSystemTexts) {
    const char* cpuinfo = "processor\t: 0\nvendor_id\t: Acme\nmodel name\t: Acme Core 9 @ 3.20GHz\n"
                          "cpu MHz\t\t: 2995.6\nprocessor\t: 1\ncpu MHz\t\t: 800.0\n";
    EXPECT_EQ(DeviceFacts::processorTypeFrom(cpuinfo), "Acme Core 9 @ 3.20GHz");
    // The first processor's 2995.6 rounds to 2996, where cutting off the fraction would give 2995.
    // The 800.0 of the second processor is not used.
    EXPECT_EQ(DeviceFacts::processorMegahertzFrom(cpuinfo), 2996);
    // Without a "model name" line the text of the "Hardware" line is taken.
    EXPECT_EQ(DeviceFacts::processorTypeFrom("Hardware\t: Board X\n"), "Board X");
    EXPECT_EQ(DeviceFacts::processorMegahertzFrom(""), 0);
    EXPECT_EQ(DeviceFacts::osNameFrom("NAME=\"Deb\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"),
              "Debian GNU/Linux 12 (bookworm)");
}

TEST(DeviceFacts, ThisMachineGivesAKeyAndProcessorCount) {
    DeviceFacts facts = DeviceFacts::collect("lanternfall");
    EXPECT_EQ(facts.deviceKey.size(), 64u);
    EXPECT_GT(facts.processorCount, 0);
    EXPECT_GT(facts.memoryMegabytes, 0);
}

} // namespace
} // namespace lf
