/*
 * Checks how locale names become English language names, and that requests made to a Device can be
 * read back afterwards. The mapping is tested first as a plain function over a table of cases,
 * then through language(), which looks at the environment on each call, so one Device gives new
 * answers as the variables change. The environment is shared by the whole process, so the test
 * changes it through ScopedEnv, whose destructor undoes the changes before other tests run.
 */
#include "engine/platform/Device.hpp"

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace lf {
namespace {

struct LocaleCase {
    const char* locale;
    const char* language;
};

class DeviceLocaleTest : public testing::TestWithParam<LocaleCase> {};

TEST_P(DeviceLocaleTest, NamesTheLanguageInEnglish) {
    EXPECT_EQ(Device::languageForLocale(GetParam().locale), GetParam().language);
}

// Encoding, country and modifier are ignored, and so is the case of the letters: FR_ca still gives
// French. The language code must match as a whole, so frx gives English and not French. Codes
// without a known language, such as xx_YY, fall back to English too.
INSTANTIATE_TEST_SUITE_P(Locales, DeviceLocaleTest,
                         testing::Values(LocaleCase{"en_US.UTF-8", "English"},
                                         LocaleCase{"fr_FR.UTF-8", "French"}, LocaleCase{"de_DE", "German"},
                                         LocaleCase{"es", "Spanish"}, LocaleCase{"it_IT@euro", "Italian"},
                                         LocaleCase{"pt_BR.UTF-8", "Portuguese"},
                                         LocaleCase{"ru_RU.KOI8-R", "Russian"},
                                         LocaleCase{"ja_JP.eucJP", "Japanese"}, LocaleCase{"ko_KR", "Korean"},
                                         LocaleCase{"zh_TW.Big5", "Chinese"}, LocaleCase{"tr_TR", "Turkish"},
                                         LocaleCase{"ar_EG", "Arabic"}, LocaleCase{"FR_ca", "French"},
                                         LocaleCase{"C.UTF-8", "English"}, LocaleCase{"POSIX", "English"},
                                         LocaleCase{"nl_NL", "Dutch"}, LocaleCase{"xx_YY", "English"},
                                         LocaleCase{"frx", "English"}, LocaleCase{"", "English"}));

// Sets environment variables for one test and puts the old values back afterwards.
class ScopedEnv {
public:
    void set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // The old value is copied into a string because the pointer from getenv may no longer be
        // valid once the variable changes. An empty optional records that the variable was not
        // set, so that it is removed again and not left with a value.
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // Undone from the newest entry to the oldest, because a variable set several times has
        // several entries and only its first one holds the value from before the test. LC_ALL is
        // set three times in the test below.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                ::setenv(it->first, it->second->c_str(), 1);
            } else {
                ::unsetenv(it->first);
            }
        }
    }

private:
    // The names are kept as bare pointers, so they must outlive this object, as string literals
    // do.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(DeviceTest, LanguageFollowsTheLocaleVariablesInPosixOrder) {
    ScopedEnv env;
    Device device("id");
    env.set("LC_ALL", nullptr);
    env.set("LC_MESSAGES", nullptr);
    env.set("LANG", "de_DE.UTF-8");
    EXPECT_EQ(device.language(), "German");
    env.set("LC_MESSAGES", "ja_JP.UTF-8");
    EXPECT_EQ(device.language(), "Japanese");
    env.set("LC_ALL", "fr_FR.UTF-8");
    EXPECT_EQ(device.language(), "French");
    env.set("LC_ALL", "");
    EXPECT_EQ(device.language(), "Japanese");
    env.set("LC_MESSAGES", nullptr);
    env.set("LANG", nullptr);
    EXPECT_EQ(device.language(), "English");
}

TEST(DeviceTest, RecordsRequestsWithoutActingOnThem) {
    Device device("install-123");
    EXPECT_EQ(device.uniqueId(), "install-123");
    EXPECT_FALSE(device.quitRequested());

    device.openUrl("https://example.org/help");
    device.openUrl("https://example.org/credits");
    device.requestQuit();
    device.collectGarbage();
    device.unloadUnusedAssets();
    // Called twice, against one collectGarbage() call, so that a mix-up of the two counters would
    // show.
    device.unloadUnusedAssets();

    EXPECT_EQ(device.openedUrls(),
              (std::vector<std::string>{"https://example.org/help", "https://example.org/credits"}));
    EXPECT_TRUE(device.quitRequested());
    EXPECT_EQ(device.gcCount(), 1);
    EXPECT_EQ(device.unloadCount(), 2);
}

} // namespace
} // namespace lf
