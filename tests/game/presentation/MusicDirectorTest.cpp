#include "game/presentation/MusicDirector.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/flow/GameManager.hpp"
#include "game/presentation/SoundManager.hpp"
#include "game/presentation/UIManager.hpp"
#include "support/GameFixture.hpp"

namespace lf {
namespace {

// The stage's music as a player hears it while moving between the pages.
class MusicDirectorTest : public test::GameFixture {
protected:
    void SetUp() override {
        boot();
        director = engine->findComponents<MusicDirector>().front();
        music = SoundManager::instance->musicAudioSource;
    }

    void openTab(int index) {
        UIManager::instance->EnableBottomPanelNumber(index);
        engine->frameHeadless();
    }

    // Waits out a cross-fade (out and in again) and a little more.
    void settle() { engine->runGameSeconds(2 * SoundManager::instance->lerpDuration + 0.3); }

    MusicDirector* director = nullptr;
    AudioSource* music = nullptr;
};

TEST_F(MusicDirectorTest, MenuPagesPlayTheMenuMusicAndTheBattlePlaysTheGame) {
    engine->runGameSeconds(8);
    ASSERT_EQ(director->wanted(), MusicDirector::kInGameMusic) << "the versus screen has gone";
    settle();
    EXPECT_EQ(music->clip, SoundManager::instance->inGameMusic);

    for (int menuTab : {0, 2}) {
        openTab(menuTab);
        EXPECT_EQ(director->wanted(), MusicDirector::kMenuMusic) << "tab " << menuTab;
        settle();
        EXPECT_EQ(music->clip, SoundManager::instance->mainMenuMusic) << "tab " << menuTab;
        EXPECT_TRUE(music->isPlaying());
        openTab(1);
        settle();
        EXPECT_EQ(music->clip, SoundManager::instance->inGameMusic) << "back from tab " << menuTab;
    }
}

TEST_F(MusicDirectorTest, QuickSwitchesNeverLeaveTheMusicFadedOrWrong) {
    engine->runGameSeconds(8);
    settle();
    float full = music->volume();
    ASSERT_GT(full, 0);
    // Faster than a cross-fade: each switch lands in the middle of the previous fade.
    for (int tab : {0, 1, 2, 1, 0}) {
        openTab(tab);
        engine->runGameSeconds(0.3);
    }
    settle();
    settle();
    EXPECT_EQ(music->clip, SoundManager::instance->mainMenuMusic) << "the last page's music";
    EXPECT_FLOAT_EQ(music->volume(), full) << "no fade is left half-way";
}

// A switch of the music setting in either half of a cross-fade is what the fade ends in.
TEST_F(MusicDirectorTest, AMusicSwitchDuringACrossFadeIsWhatTheFadeEndsIn) {
    engine->runGameSeconds(8);
    settle();
    struct Case {
        bool switchOn;
        double after; // seconds into the fade
    };
    int tab = 0;
    for (auto [switchOn, after] : {Case{true, 0.2}, {true, 0.7}, {false, 0.2}, {false, 0.7}}) {
        SCOPED_TRACE(std::string(switchOn ? "on" : "off") + " after " + std::to_string(after) + " s");
        if ((engine->prefs().getInt("music") == 1) == switchOn) {
            GameManager::instance->ToggleMusic();
        }
        openTab(tab);
        tab = 1 - tab;
        engine->runGameSeconds(after);
        GameManager::instance->ToggleMusic();
        settle();
        EXPECT_EQ(music->isPlaying(), switchOn);
        EXPECT_FLOAT_EQ(music->volume(), switchOn ? 0.2f : 0.0f);
    }
}

TEST_F(MusicDirectorTest, TheVersusScreenAtTheStartIsAMenuScreen) {
    engine->frameHeadless();
    GameObject* versus = engine->findObject("VersusPanel");
    ASSERT_NE(versus, nullptr) << "the stage opens on the versus screen";
    EXPECT_EQ(director->wanted(), MusicDirector::kMenuMusic);
}

} // namespace
} // namespace lf
