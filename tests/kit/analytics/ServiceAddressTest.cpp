#include "kit/analytics/ServiceAddress.hpp"

#include <gtest/gtest.h>

namespace lf {
namespace {

TEST(ServiceAddress, TakesOnlyABaseThatTheVersionCanFollow) {
    struct Case {
        const char* url;
        const char* problem; // empty when accepted
    };
    const Case cases[] = {
        {"https://games.example.net/v", ""},
        {"https://games.example.net:8443/api/v", ""},
        {"http://127.0.0.1:8080/v", ""},
        {"http://localhost/v", ""},
        {"http://[::1]:9/v", ""},
        {"https://games.example.net/v/",
         "its path must end in \"/v\", which the API version follows (not \"/v/\")"},
        {"https://games.example.net/api",
         "its path must end in \"/v\", which the API version follows (not \"/api\")"},
        {"https://games.example.net",
         "its path must end in \"/v\", which the API version follows (not \"\")"},
        {"https://games.example.net/dev",
         "its path must end in \"/v\", which the API version follows (not \"/dev\")"},
        {"http://games.example.net/v", "it must be https:// (http:// only to this machine)"},
        {"ftp://127.0.0.1/v", "it must be https:// (http:// only to this machine)"},
        {"games.example.net/v", "it must be https:// (http:// only to this machine)"},
        {"https://user:secret@games.example.net/v", "it must not carry a user name or password"},
        {"https://games.example.net/v?x=1", "it must not carry a query or fragment"},
        {"https://games.example.net/v#top", "it must not carry a query or fragment"},
        {"https://games.example.net/ v", "it holds spaces or control characters"},
        {"", "it is empty"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ServiceAddress::problem(c.url), c.problem) << c.url;
    }
}

TEST(ServiceAddress, TheRefusalNamesTheSettingAndHidesAPassword) {
    EXPECT_EQ(
        ServiceAddress::refusal("analyticsBaseUrl", "http://127.0.0.1:9/api"),
        "analyticsBaseUrl \"http://127.0.0.1:9/api\" is refused: its path must end in \"/v\", which the API "
        "version follows (not \"/api\")");
    EXPECT_EQ(ServiceAddress::refusal("analyticsBaseUrl", "https://user:secret@games.example.net/v"),
              "analyticsBaseUrl is refused: it must not carry a user name or password");
}

} // namespace
} // namespace lf
