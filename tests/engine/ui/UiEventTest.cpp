/*
 * Checks that an event copes with listeners that add, remove or fire again while it is firing.
 * Each case invokes the event twice and compares a log of letters: the first log shows what the
 * running call still reaches, the second what the change left behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/ui/UiEvent.hpp"

namespace lf {
namespace {

// Three listeners a, b, c; the first one changes the list while the event fires.
struct ChangeDuringFiring {
    // Selects the branch in listener a by exact text; "nothing" matches none of them and is the
    // plain case.
    const char* what;
    std::string first;  // what fired
    std::string second; // what fires at the next invoke
};

class UiEventChanges : public ::testing::TestWithParam<ChangeDuringFiring> {};

TEST_P(UiEventChanges, FireTheListenersPresentAtTheStartThatAreStillThere) {
    const std::string what = GetParam().what;
    UiEvent<> event;
    std::string log;
    size_t ids[3] = {};
    bool nestedDone = false;
    // The listener captures ids by reference, because its own id and the later ones are known only
    // after it is added; all three are set before the first invoke.
    ids[0] = event.addListener([&] {
        log += 'a';
        if (what == "remove self") {
            event.removeListener(ids[0]);
        } else if (what == "remove later") {
            event.removeListener(ids[2]);
        } else if (what == "remove all") {
            event.removeAllListeners();
        } else if (what == "add") {
            // Enough additions to move the list while a's function runs.
            for (int i = 0; i < 64; ++i) {
                // Listeners added during a firing wait for the next one. The second invoke
                // therefore logs 64 n's from the first batch, while the 64 it adds itself stay
                // silent.
                event.addListener([&] { log += 'n'; });
            }
        } else if (what == "nested") {
            // A nested firing marks; the removal holds for the rest of the outer one too.
            if (!std::exchange(nestedDone, true)) {
                // The log grows as a from the outer call, a and c from the inner one, then c as
                // the outer call resumes without b: "aacc". The flag stops a from nesting without
                // end.
                event.removeListener(ids[1]);
                event.invoke();
            }
        }
    });
    ids[1] = event.addListener([&] { log += 'b'; });
    ids[2] = event.addListener([&] { log += 'c'; });

    event.invoke();
    EXPECT_EQ(log, GetParam().first);
    log.clear();
    event.invoke();
    EXPECT_EQ(log, GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(UiEvent, UiEventChanges,
                         ::testing::Values(ChangeDuringFiring{"nothing", "abc", "abc"},
                                           ChangeDuringFiring{"remove self", "abc", "bc"},
                                           ChangeDuringFiring{"remove later", "ab", "ab"},
                                           ChangeDuringFiring{"remove all", "a", ""},
                                           ChangeDuringFiring{"add", "abc", "abc" + std::string(64, 'n')},
                                           ChangeDuringFiring{"nested", "aacc", "ac"}),
                         [](const auto& info) {
                             std::string name = info.param.what;
                             for (char& c : name) {
                                 // Test names may not contain spaces, so "remove self" becomes
                                 // remove_self.
                                 c = c == ' ' ? '_' : c;
                             }
                             return name;
                         });

TEST(UiEvent, CountsOnlyListenersNotRemoved) {
    UiEvent<int> event;
    int sum = 0;
    size_t first = event.addListener([&](int v) { sum += v; });
    event.addListener([&](int v) { sum += 10 * v; });
    // Were the first listener still there, the sum would be 2 + 20 = 22.
    event.removeListener(first);
    EXPECT_EQ(event.listenerCount(), 1u);
    event.invoke(2);
    EXPECT_EQ(sum, 20);
}

} // namespace
} // namespace lf
