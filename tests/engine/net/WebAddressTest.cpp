/*
 * Checks the rules for web addresses as plain string work: which addresses may be contacted, how
 * the host is cut out, and how bytes are percent-encoded. No connection is made.
 */
#include <gtest/gtest.h>

#include "engine/net/WebAddress.hpp"

namespace lf {
namespace {

TEST(WebAddress, HttpsAnywhereHttpOnlyToThisMachine) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://games.example.net/v", true},
        {"HTTPS://Games.Example.net/v", true},
        {"http://127.0.0.1:8080/v", true},
        {"http://127.10.0.3/v", true},
        {"http://localhost:1/v", true},
        {"http://LOCALHOST/v", true},
        {"http://[::1]:9000/v", true},
        {"http://games.example.net/v", false},
        {"http://128.0.0.1/v", false},
        {"http://127.0.0.1.example.net/v", false},
        {"http://127.0.0.256/v", false},
        {"http://127.0.0/v", false},
        {"http://localhost.example.net/v", false},
        {"http://127.0.0.1@evil.example.net/v", false},
        {"http://[::2]/v", false},
        {"ftp://127.0.0.1/v", false},
        {"file:///etc/passwd", false},
        {"127.0.0.1/v", false},
        {"", false},
        {"https:///v", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WebAddress::isAllowed(c.url), c.allowed) << c.url;
    }
}

TEST(WebAddress, HostDropsUserPortAndPath) {
    // The host comes back in lower case, so comparisons need not care how it was typed.
    EXPECT_EQ(WebAddress::host("https://user:pw@Games.Example.net:443/v6?x=1"), "games.example.net");
    EXPECT_EQ(WebAddress::host("http://[::1]:80/x"), "[::1]");
    EXPECT_EQ(WebAddress::host("no scheme"), "");
}

TEST(WebAddress, PercentEncodingKeepsOnlyUnreservedBytes) {
    EXPECT_EQ(WebAddress::percentEncode("Az09-_.~"), "Az09-_.~");
    // A space becomes %20 and not a plus sign, and the percent sign itself is encoded, so decoding
    // gives back the same text.
    EXPECT_EQ(WebAddress::percentEncode("a b&c=d?e#f/g+h%"), "a%20b%26c%3Dd%3Fe%23f%2Fg%2Bh%25");
    // Works byte by byte: the two UTF-8 bytes of this one character become two escapes.
    EXPECT_EQ(WebAddress::percentEncode("\xC3\xA9"), "%C3%A9");
    EXPECT_EQ(WebAddress::percentEncode(""), "");
}

} // namespace
} // namespace lf
