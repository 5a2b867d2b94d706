/*
 * Runs a preference store over a temporary folder on disk and checks what survives in prefs.json.
 * A typical test sets values, flushes, then has reopen() build a second store over the same
 * folder, so the answers come from the file and not from the first store's memory. The stores of
 * one test share the fixture's folder and log, which is why some tests clear the log before asking
 * again whether damage was reported. The later tests plant damaged text, block the temporary file
 * or kill a child process, then check which generation of the values is loaded.
 */
#include "engine/storage/PrefsStore.hpp"

#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <sys/resource.h>

#include "ChildProcess.hpp"
#include "engine/platform/Log.hpp"
#include "engine/storage/DataFolder.hpp"
#include "support/TempDir.hpp"

namespace lf {
namespace {

// Whether the store said that its file was damaged, in any words.
bool saidDamaged(const Log& log) {
    for (const LogEntry& e : log.entries()) {
        // The first phrase must open the entry, while the second may stand anywhere, so the path
        // between them and the outcome that follows are free to vary. Entries stay until the log
        // is cleared, so a report from an earlier store in the same test still counts.
        if (e.text.find("Preference store file") == 0 && e.text.find("is damaged") != std::string::npos) {
            return true;
        }
    }
    return false;
}

class PrefsStoreTest : public testing::Test {
protected:
    // A fresh store over the same folder, as the next run of the game would see it.
    std::unique_ptr<PrefsStore> reopen() {
        auto store = std::make_unique<PrefsStore>(folder, log);
        store->load();
        return store;
    }

    // Must stay above folder, which is built from it: members are initialised in declaration
    // order, so swapping the two would hand folder a path that does not exist yet.
    std::filesystem::path scratch = test::freshTempDir();
    DataFolder folder{scratch};
    Log log;
};

TEST_F(PrefsStoreTest, ValuesRoundTripThroughANewStore) {
    // Each part needs care in JSON text: the quote and the backslash must be escaped, newline and
    // tab are control characters, and the last five bytes are a two-byte and a three-byte UTF-8
    // sequence.
    const std::string awkward = "quote \" backslash \\ newline \n tab \t unicode \xC3\xBC\xE2\x82\xAC";
    {
        PrefsStore store(folder, log);
        store.load();
        store.setInt("min", INT32_MIN);
        store.setInt("max", INT32_MAX);
        store.setInt("zero", 0);
        store.setFloat("volume", 0.1f);
        // Together with 0.1f, the smallest positive float and the most negative one show whether
        // the text form keeps enough digits and exponent. They are compared exactly after
        // reloading, so a neighbouring float or a zero would fail.
        store.setFloat("tiny", std::numeric_limits<float>::denorm_min());
        store.setFloat("big", -std::numeric_limits<float>::max());
        store.setString("name", awkward);
        store.setString("empty", "");
        store.setString("", "empty key");
        ASSERT_TRUE(store.flush());
        // The setters change memory only; a single flush carries all nine values in one write.
        EXPECT_EQ(store.writeCount(), 1);
    }
    const auto store = reopen();
    EXPECT_EQ(store->getInt("min"), INT32_MIN);
    EXPECT_EQ(store->getInt("max"), INT32_MAX);
    EXPECT_TRUE(store->hasKey("zero"));
    EXPECT_EQ(store->getFloat("volume"), 0.1f);
    EXPECT_EQ(store->getFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store->getFloat("big"), -std::numeric_limits<float>::max());
    EXPECT_EQ(store->getString("name"), awkward);
    EXPECT_TRUE(store->hasKey("empty"));
    EXPECT_EQ(store->getString(""), "empty key");
    // Loading is not a change, so a store that has just read its file has nothing to write.
    EXPECT_FALSE(store->dirty());
    EXPECT_TRUE(log.entries().empty());
}

// A set replaces whatever the key held under another type, and a getter of the wrong type returns
// its fallback instead of converting. The sequence int, float, string, int makes each type be
// replaced once.
TEST_F(PrefsStoreTest, AKeyHoldsOneTypeAtATime) {
    PrefsStore store(folder, log);
    store.setInt("k", 3);
    store.setFloat("k", 2.5f);
    EXPECT_EQ(store.getInt("k", -1), -1);
    EXPECT_EQ(store.getFloat("k"), 2.5f);
    store.setString("k", "text");
    EXPECT_EQ(store.getFloat("k", -1.0f), -1.0f);
    EXPECT_EQ(store.getInt("k", -1), -1);
    EXPECT_EQ(store.getString("k"), "text");
    store.setInt("k", 4);
    EXPECT_EQ(store.getString("k", "def"), "def");
    ASSERT_TRUE(store.flush());

    // The replaced types must not linger in the file either.
    const auto reopened = reopen();
    EXPECT_EQ(reopened->getInt("k"), 4);
    EXPECT_EQ(reopened->getFloat("k", -1.0f), -1.0f);
    // A key present in two sections makes load() treat the file as damaged, as the "twice" case
    // further down shows, so a leftover type would be reported here as well.
    EXPECT_FALSE(saidDamaged(log));
}

TEST_F(PrefsStoreTest, HasKeyTellsAStoredZeroFromAnAbsentKey) {
    PrefsStore store(folder, log);
    store.setInt("zero", 0);
    store.setFloat("zeroFloat", 0.0f);
    store.setString("blank", "");
    EXPECT_TRUE(store.hasKey("zero"));
    // The fallback 7 differs from the stored 0, so the result tells which of the two came back.
    EXPECT_EQ(store.getInt("zero", 7), 0);
    EXPECT_FALSE(store.hasKey("absent"));
    EXPECT_EQ(store.getInt("absent", 7), 7);
    ASSERT_TRUE(store.flush());

    auto reopened = reopen();
    // Zero and blank values are written like others; a writer that skipped them to save space
    // would lose these keys.
    EXPECT_TRUE(reopened->hasKey("zero"));
    EXPECT_TRUE(reopened->hasKey("zeroFloat"));
    EXPECT_TRUE(reopened->hasKey("blank"));
    reopened->deleteKey("zero");
    EXPECT_FALSE(reopened->hasKey("zero"));
    reopened->deleteAll();
    EXPECT_FALSE(reopened->hasKey("blank"));
    ASSERT_TRUE(reopened->flush());
    // This key was never deleted by name, so its absence from a third store shows that deleteAll()
    // reached the file and not just memory.
    EXPECT_FALSE(reopen()->hasKey("zeroFloat"));
}

TEST_F(PrefsStoreTest, FlushWritesOnlyWhenSomethingChanged) {
    PrefsStore store(folder, log);
    store.load();
    // With nothing to write, flush() still returns true; the checks below show that it neither
    // counts a write nor creates the file.
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(store.writeCount(), 0);
    EXPECT_FALSE(folder.exists("prefs.json"));

    store.setInt("a", 1);
    EXPECT_TRUE(store.flush());
    EXPECT_TRUE(store.flush());
    store.setInt("a", 1);     // same value
    store.deleteKey("other"); // nothing there
    EXPECT_TRUE(store.flush());
    // Three flushes since the first change make one write. The second finds nothing new, and the
    // third follows a set to an equal value and the deletion of an absent key, neither of which
    // makes the store dirty.
    EXPECT_EQ(store.writeCount(), 1);

    store.deleteAll();
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(store.writeCount(), 2);
}

TEST_F(PrefsStoreTest, TickWritesTwoSecondsAfterAChange) {
    PrefsStore store(folder, log);
    store.load();
    // tick() takes the current time in seconds, not the step since the last call. Without a
    // change, time passing starts no write.
    store.tick(100.0);
    store.tick(105.0);
    EXPECT_EQ(store.writeCount(), 0);

    store.setInt("a", 1);
    // The wait starts at the first tick that sees the change, here 110, and not at the tick before
    // it: counted from 105, two seconds would already be over and this call would write.
    store.tick(110.0);
    store.setInt("b", 2); // a later change does not push the write back
    store.tick(111.9);
    EXPECT_EQ(store.writeCount(), 0);
    // Due at 110 + 2 = 112. Had the change of "b" restarted the wait at 111.9, where it was first
    // seen, the write would not come before 113.9.
    store.tick(110.0 + PrefsStore::kAutoFlushSeconds);
    EXPECT_EQ(store.writeCount(), 1);
    EXPECT_EQ(reopen()->getInt("b"), 2);

    store.tick(200.0);
    EXPECT_EQ(store.writeCount(), 1);
    // The next change gets a wait of its own, counted from the tick at 300: 301 is too early, and
    // 302.5 is past the due time of 302.
    store.setInt("c", 3);
    store.tick(300.0);
    store.tick(301.0);
    EXPECT_EQ(store.writeCount(), 1);
    store.tick(302.5);
    EXPECT_EQ(store.writeCount(), 2);
}

// Keeps the fixture and adds a string parameter: the text of one whole prefs.json. The test below
// runs once for each text in the list that follows it.
class PrefsStoreDamagedFileTest : public PrefsStoreTest, public testing::WithParamInterface<std::string> {};

TEST_P(PrefsStoreDamagedFileTest, IsSetAsideLoggedAndTheStoreStartsEmpty) {
    const std::string& damaged = GetParam();
    ASSERT_TRUE(folder.writeAtomic("prefs.json", std::string_view(damaged)));

    PrefsStore store(folder, log);
    // Set before load(), to show that loading a damaged file also drops what memory held instead
    // of leaving it mixed in.
    store.setInt("unsaved", 1);
    EXPECT_NO_THROW(store.load());

    EXPECT_FALSE(store.hasKey("a"));
    EXPECT_FALSE(store.hasKey("unsaved"));
    EXPECT_TRUE(log.contains("Preference store file " + folder.path("prefs.json").string() +
                             " is damaged (its contents are not valid); kept as prefs.json.damaged and "
                             "starting empty"));
    // The damaged bytes are kept unchanged under another name. Moving them, rather than copying,
    // frees prefs.json for the next flush. No earlier generation exists here, so the store has
    // nothing to restore and starts empty.
    EXPECT_EQ(folder.readText("prefs.json.damaged"), damaged);
    EXPECT_FALSE(folder.exists("prefs.json"));

    store.setInt("fresh", 5);
    ASSERT_TRUE(store.flush());
    // The report from the first load is still in the shared log; without this the last check would
    // find it again.
    log.clear();
    EXPECT_EQ(reopen()->getInt("fresh"), 5);
    EXPECT_FALSE(saidDamaged(log));
}

// One bad entry condemns the whole file. The texts cover broken or cut-off JSON, a root that is no
// object, sections and values of the wrong type, a key held in two sections and an unknown
// section. The numeric cases sit just outside what fits: 2147483648 is INT32_MAX + 1, -2147483649
// is INT32_MIN - 1, and 1e300 is beyond the largest float, about 3.4e38.
INSTANTIATE_TEST_SUITE_P(Contents, PrefsStoreDamagedFileTest,
                         testing::Values("", "not json", "{\"ints\":{\"a\":1}", "\xFF\xFE garbage", "[1, 2]",
                                         "42", "null", R"({"ints":[1]})", R"({"ints":{"a":"1"}})",
                                         R"({"ints":{"a":1.5}})", R"({"ints":{"a":2147483648}})",
                                         R"({"ints":{"a":-2147483649}})", R"({"floats":{"a":"x"}})",
                                         R"({"floats":{"a":1e300}})", R"({"floats":{"a":null}})",
                                         R"({"strings":{"a":1}})",
                                         R"({"ints":{"a":1},"strings":{"a":"twice"}})",
                                         R"({"ints":{},"extra":{}})"));

TEST_F(PrefsStoreTest, ADamagedFileFallsBackToThePreviousGeneration) {
    {
        PrefsStore store(folder, log);
        store.setInt("a", 1);
        ASSERT_TRUE(store.flush());
        // The second write is what creates a previous generation: a = 1 moves to prefs.json.bak
        // while a = 2 becomes the current file.
        store.setInt("a", 2);
        ASSERT_TRUE(store.flush());
    }
    // Damaged in place, as a flipped sector or another program would leave it.
    std::ofstream(folder.path("prefs.json"), std::ios::trunc) << "{";
    const auto store = reopen();
    // Stays true although the restore succeeded, so a caller can still learn that the newest
    // values were lost.
    EXPECT_TRUE(store->damagedAtLoad());
    EXPECT_EQ(store->getInt("a"), 1) << "the generation before the last write";
    EXPECT_TRUE(log.contains("Preference store file " + folder.path("prefs.json").string() +
                             " is damaged (its contents are not valid); kept as prefs.json.damaged and "
                             "restored the previous save from prefs.json.bak"));
    EXPECT_EQ(folder.readText("prefs.json.damaged"), "{");
    log.clear();
    EXPECT_EQ(reopen()->getInt("a"), 1) << "the restored generation is the file again";
    EXPECT_FALSE(saidDamaged(log));
}

TEST_F(PrefsStoreTest, AcceptsEveryShapeItCouldHaveWritten) {
    struct Case {
        const char* text;
        // Null when the text holds no value to read; such a case checks only that the file is
        // accepted.
        const char* key;
        float expected; // read through getInt or getFloat as the key's type says
        bool isInt;
    };
    // Sections may be absent or empty, integers may sit on either 32-bit limit, a float may be
    // written without a decimal point, and whitespace may stand around and between the tokens.
    const Case cases[] = {
        {"{}", nullptr, 0, false},
        {R"({"ints":{},"floats":{},"strings":{}})", nullptr, 0, false},
        {R"({"ints":{"a":-2147483648}})", "a", -2147483648.0f, true},
        {R"({"ints":{"a":2147483647}})", "a", 2147483647.0f, true},
        {R"({"floats":{"a":2}})", "a", 2.0f, false},
        {"  {\"floats\" : {\"a\" : -0.5}}\n\n", "a", -0.5f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(folder.writeAtomic("prefs.json", std::string_view(c.text)));
        const auto store = reopen();
        // The log is not cleared between cases, so one report makes this check fail for the later
        // cases too; the first trace names the culprit.
        EXPECT_FALSE(saidDamaged(log));
        // A rejected file would have been moved to prefs.json.damaged, so finding it in place is a
        // second sign that it was accepted.
        EXPECT_TRUE(folder.exists("prefs.json"));
        if (c.key == nullptr) {
            continue;
        }
        if (c.isInt) {
            // Both sides pass through float: 2147483647 becomes 2147483648 on each and they
            // compare equal. The round-trip test at the top compares that limit as an integer.
            EXPECT_EQ(static_cast<float>(store->getInt(c.key)), c.expected);
        } else {
            EXPECT_EQ(store->getFloat(c.key), c.expected);
        }
    }
}

TEST_F(PrefsStoreTest, ValuesJsonCannotHoldDoNotDamageTheFile) {
    PrefsStore store(folder, log);
    store.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store.setFloat("inf", std::numeric_limits<float>::infinity());
    // \xC3 opens a two-byte sequence but a space follows it, and \xFF never occurs in UTF-8, so
    // these bytes cannot go into JSON text as they are.
    store.setString("bytes", "broken \xC3 utf-8 \xFF");
    store.setInt("kept", 9);
    // JSON has no notation for NaN or infinity, so the set is refused and the key stays absent,
    // instead of failing later when the file is written or read.
    EXPECT_FALSE(store.hasKey("nan"));
    EXPECT_FALSE(store.hasKey("inf"));
    EXPECT_NO_THROW(EXPECT_TRUE(store.flush()));

    const auto reopened = reopen();
    EXPECT_FALSE(saidDamaged(log));
    EXPECT_EQ(reopened->getInt("kept"), 9);
    // Only the key is checked: bytes that were not valid UTF-8 need not come back the same.
    EXPECT_TRUE(reopened->hasKey("bytes"));
}

TEST_F(PrefsStoreTest, AValueThatWouldMakeTheFileTooLargeToReadBackIsRefusedAndSaid) {
    struct Case {
        const char* name;
        std::string value;
        bool stored;
    };
    // The limit applies to the encoded file, not to the string's length. Nine tenths of 1048576 is
    // 943718 characters and leaves room for the rest; the full cap leaves none for quotes and
    // braces; a fifth is 209715 characters, which escaped take 209715 * 6 = 1258290 bytes.
    const Case cases[] = {
        {"nine tenths of the cap", std::string(PrefsStore::kMaxFileBytes * 9 / 10, 'a'), true},
        {"the cap itself", std::string(PrefsStore::kMaxFileBytes, 'a'), false},
        // Escaped, each control character takes six bytes in the file.
        {"a fifth of the cap in control characters", std::string(PrefsStore::kMaxFileBytes / 5, '\x01'),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        auto store = reopen();
        // A small value shares the store with the large one, to show that a refusal leaves the
        // other keys intact and still writable.
        store->setInt("stageNumber", 18);
        store->setString("sample", c.value);
        EXPECT_EQ(store->hasKey("sample"), c.stored);
        EXPECT_EQ(
            log.contains("Preference 'sample' not set: it would make prefs.json larger than the 1048576 "
                         "bytes the game reads back"),
            !c.stored);
        ASSERT_TRUE(store->flush());
        EXPECT_LE(std::filesystem::file_size(folder.path("prefs.json")), PrefsStore::kMaxFileBytes);
        const auto next = reopen();
        EXPECT_FALSE(saidDamaged(log)) << "the next launch reads what this one wrote";
        EXPECT_EQ(next->getInt("stageNumber"), 18);
        // Each case works on the file the last one left. Without this deletion the accepted sample
        // would still be there in the second case, and hasKey() would be true although the set was
        // refused.
        next->deleteKey("sample");
        next->flush();
    }
}

TEST_F(PrefsStoreTest, FailedWriteKeepsTheChangesAndTriesAgain) {
    PrefsStore store(folder, log);
    store.setInt("a", 1);
    // A directory now stands where the write puts its temporary file, so that file cannot be
    // opened and the flush fails.
    std::filesystem::create_directory(folder.path("prefs.json.tmp"));
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(store.dirty());
    EXPECT_TRUE(log.contains("Preference store could not be written; changes kept in memory"));
    EXPECT_EQ(store.writeCount(), 0);

    std::filesystem::remove(folder.path("prefs.json.tmp"));
    // The failed flush left the store dirty, so two ticks kAutoFlushSeconds apart are enough to
    // write again, with no new set and no call to flush().
    store.tick(0.0);
    store.tick(PrefsStore::kAutoFlushSeconds);
    EXPECT_EQ(store.writeCount(), 1);
    EXPECT_EQ(reopen()->getInt("a"), 1);
}

TEST_F(PrefsStoreTest, AProcessKilledBetweenWritesLosesOnlyTheChangesSinceTheLastWrite) {
    // The kill has to be real, so the store runs in a child process. What comes back is a wait
    // status, to be read with WIFSIGNALED and WTERMSIG, not an exit code.
    const int status = test::runInChild([&] {
        PrefsStore store(folder, log);
        store.load();
        store.setInt("written", 1);
        store.setString("name", "A");
        store.flush();
        store.setInt("unwritten", 2);
        store.setString("name", "B");
        // SIGKILL cannot be caught, so no destructor or exit handler gets a chance to save the
        // last two sets.
        std::raise(SIGKILL);
        return 0;
    });
    // Fatal checks: unless the child died by this very signal, what the file holds afterwards
    // proves nothing.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    const auto store = reopen();
    EXPECT_EQ(store->getInt("written"), 1);
    // "B" was set but not flushed, so the older "A" returns: the file shows the state of the last
    // flush as a whole.
    EXPECT_EQ(store->getString("name"), "A");
    EXPECT_FALSE(store->hasKey("unwritten"));
    EXPECT_FALSE(saidDamaged(log));
}

TEST_F(PrefsStoreTest, AProcessKilledInTheMiddleOfAWriteKeepsTheLastWrite) {
    const int status = test::runInChild([&] {
        PrefsStore store(folder, log);
        store.load();
        store.setString("name", "A");
        store.flush();
        // The kernel kills the process (SIGXFSZ) once the next file passes this size, part-way
        // through the write.
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        // The core limit above is zero because SIGXFSZ dumps core by default. This limit is 256
        // bytes and takes effect after the first flush; the value set next is 8 * 1024 = 8192
        // bytes by itself, so the second file is sure to cross it.
        const rlimit limit{256, 256};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        store.setString("name", std::string(8 * 1024, 'B'));
        store.flush();
        return 0;
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGXFSZ);
    ASSERT_TRUE(folder.exists("prefs.json.tmp")) << "the crash should have left a half-written file";

    const auto store = reopen();
    // The cut-off bytes went to the temporary file, so prefs.json is still whole, and loading is
    // not disturbed by the leftover beside it.
    EXPECT_EQ(store->getString("name"), "A");
    EXPECT_FALSE(saidDamaged(log));

    store->setString("name", "C");
    // The leftover must not block later writes: this flush reuses its name and leaves no temporary
    // file behind.
    ASSERT_TRUE(store->flush());
    EXPECT_FALSE(folder.exists("prefs.json.tmp"));
    EXPECT_EQ(reopen()->getString("name"), "C");
}

} // namespace
} // namespace lf
