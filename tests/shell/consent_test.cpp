// The consent prompt: the time scale it holds, the dialog it shows, the answers it stores and logs,
// the privacy page it opens, and what the next start of the game sees.
#include <gtest/gtest.h>

#include <optional>

#include "core/saved_state.h"
#include "platform/engine_services.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/text.h"
#include "services/ads_manager.h"
#include "shell/consent_script.h"
#include "shell/consent_switch.h"
#include "tests/app/binary_run.h"
#include "tests/support/test_world.h"

namespace game {
namespace {

using platform::GameObject;
using testing_support::TestWorld;

constexpr const char* kPrivacyPage = "https://example.com/tolvaneer/privacy";

// One start of the game on a data folder: the prompt with its dialog, authored active, as in the
// splash scene.
struct Launch {
    // Only the data folder links one start with the next. Tests that need a second start close the
    // first one in its own block, then build another Launch on the same folder.
    explicit Launch(const std::filesystem::path& data_dir)
        : world(platform::WorldConfig{.data_dir = data_dir}) {}

    // The dialog and the address are assigned before the single frame in which the prompt starts.
    // Preferences that the start should see must therefore be written before this is called.
    ConsentScript& open() {
        GameObject& holder = world.create_object("Consent");
        prompt = &holder.add_component<ConsentScript>();
        prompt->PrivacyPolicy = kPrivacyPage;
        dialog = &world.create_object("Dialog", &holder.transform());
        prompt->dialog = *dialog;
        world.step();
        return *prompt;
    }
    platform::Preferences& prefs() { return world.prefs(); }
    // Tells a key that was never written from a stored 0, which get_int alone would not make
    // plain. Decline and the privacy page depend on that difference.
    std::optional<int> stored(std::string_view key) {
        if (!prefs().has_key(key)) return std::nullopt;
        return prefs().get_int(key);
    }
    bool logged(std::string_view text) { return world.log().contains(text); }
    bool ads_consent() { return world.system<platform::Services>().local_ads()->consent(); }

    TestWorld world;
    ConsentScript* prompt = nullptr;
    GameObject* dialog = nullptr;
};

class ConsentTest : public app_testing::TempDirTest {
protected:
    std::filesystem::path data() const { return dir_ / "data"; }
};

TEST_F(ConsentTest, FirstLaunchShowsTheDialogAndFreezesTime) {
    Launch launch(data());
    launch.open();
    EXPECT_TRUE(launch.dialog->active_self());
    EXPECT_EQ(launch.world.time().scale, 0);
    // With nothing stored the question is still due, and the missing answer reads as no consent.
    // The "Consent Given as" line belongs to a start that finds the question already answered, so
    // it must not appear here.
    EXPECT_TRUE(ConsentScript::showConsent(launch.prefs()));
    EXPECT_FALSE(ConsentScript::getuserconsent(launch.prefs()));
    EXPECT_TRUE(launch.logged("Initailizing start called..."));
    EXPECT_FALSE(launch.logged("Consent Given as"));
}

struct AnswerCase {
    const char* button;
    void (ConsentScript::*press)();
    std::optional<int> show_consent;  // stored afterwards; none: not written
    int set_consent;
    const char* log;
    bool asked_next_launch;
    const char* next_log;  // on the next launch, when not asked
    friend void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.button; }
};

class ConsentAnswer : public ConsentTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(ConsentAnswer, StoresTheAnswerLogsItAndDecidesTheNextLaunch) {
    const AnswerCase& c = GetParam();
    {
        Launch launch(data());
        // The facade is created before the prompt opens, so both start in the same frame and the
        // ad service begins without consent. The press must then reach the service on its own, as
        // no further frame runs before the check.
        launch.world.create_object("AdsManager").add_component<AdsManager>();
        ConsentScript& prompt = launch.open();
        ASSERT_FALSE(launch.ads_consent()) << "the facade starts before the answer";
        (prompt.*c.press)();
        EXPECT_EQ(launch.ads_consent(), c.set_consent == 1) << "the answer counts at once";
        EXPECT_EQ(launch.world.time().scale, 1);
        EXPECT_FALSE(launch.dialog->active_self());
        EXPECT_EQ(launch.stored(keys::kShowConsent), c.show_consent);
        EXPECT_EQ(launch.stored(keys::kSetConsent), c.set_consent);
        EXPECT_TRUE(launch.logged(c.log));
        EXPECT_EQ(ConsentScript::getuserconsent(launch.prefs()), c.set_consent != 0);
    }
    // The first world has been destroyed by now, so what this start knows can only come from the
    // data folder.
    Launch next(data());
    next.open();
    EXPECT_EQ(next.dialog->active_self(), c.asked_next_launch);
    // When the question is asked again the game freezes again; after Yes or No it runs at normal
    // speed from the start.
    EXPECT_EQ(next.world.time().scale, c.asked_next_launch ? 0 : 1);
    if (!c.asked_next_launch) {
        EXPECT_TRUE(next.logged(c.next_log));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ConsentAnswer,
    ::testing::Values(AnswerCase{"Yes", &ConsentScript::Yes, 1, 1,
                                 "Consent: Yes pressed Consent Given 1", false,
                                 "Consent Given as True"},
                      AnswerCase{"No", &ConsentScript::No, 1, 0,
                                 "Consent: No pressed Consent Given 0", false,
                                 "Consent Given as False"},
                      AnswerCase{"Decline", &ConsentScript::Decline, std::nullopt, 0,
                                 "Consent: Decline pressed Consent Given 0", true, ""}),
    [](const auto& info) { return std::string(info.param.button); });

TEST_F(ConsentTest, ThePrivacyPageClosesTheQuestionWithoutAnAnswer) {
    {
        Launch launch(data());
        ConsentScript& prompt = launch.open();
        prompt.openPrivacyPolicy();
        const auto& urls = launch.world.system<platform::Services>().device().url_requests();
        ASSERT_EQ(urls.size(), 1u);
        EXPECT_EQ(urls[0].url, kPrivacyPage);
        EXPECT_TRUE(launch.dialog->active_self()) << "the question is still on screen";
        EXPECT_EQ(launch.world.time().scale, 0);
        // Opening the page marks the question as settled without storing an answer. In this
        // session the dialog stays up and time stays frozen, but the next start finds the mark,
        // skips the dialog and treats the missing answer as a refusal.
        EXPECT_EQ(launch.stored(keys::kShowConsent), 1);
        EXPECT_EQ(launch.stored(keys::kSetConsent), std::nullopt);
    }
    Launch next(data());
    next.open();
    EXPECT_FALSE(next.dialog->active_self());
    EXPECT_EQ(next.world.time().scale, 1);
    EXPECT_TRUE(next.logged("Consent Given as False"));
}

TEST_F(ConsentTest, APrivacyAddressThatIsNoWebPageIsRefusedAndNothingElseChanges) {
    Launch launch(data());
    ConsentScript& prompt = launch.open();
    prompt.PrivacyPolicy = "file:///etc/passwd";
    prompt.openPrivacyPolicy();
    const auto& urls = launch.world.system<platform::Services>().device().url_requests();
    // A refused address is still recorded as a request, so the outcome is what tells it from an
    // opened page. The Yes afterwards shows that the prompt still takes an answer.
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0].outcome, platform::DeviceOutcome::Refused);
    EXPECT_TRUE(launch.dialog->active_self());
    prompt.Yes();
    EXPECT_EQ(launch.stored(keys::kSetConsent), 1);
}

TEST_F(ConsentTest, OnlyAStoredOneCountsAsAYes) {
    for (int stored : {0, 1, 2, -1}) {
        SCOPED_TRACE(stored);
        // The rounds share one data folder, so both keys are written anew before the prompt opens
        // and nothing from the previous round counts.
        Launch launch(data());
        launch.prefs().set_int(keys::kShowConsent, 1);
        launch.prefs().set_int(keys::kSetConsent, stored);
        launch.open();
        EXPECT_FALSE(launch.dialog->active_self());
        EXPECT_TRUE(
            launch.logged(stored == 1 ? "Consent Given as True" : "Consent Given as False"));
        // This reading is looser than the log line: it accepts any nonzero value. A stored 2 or -1
        // therefore logs "False" and yet returns true here, while 0 and 1 agree in both.
        EXPECT_EQ(ConsentScript::getuserconsent(launch.prefs()), stored != 0);
    }
}

TEST_F(ConsentTest, ComingFromAnotherSceneSkipsTheFirstFrameOnceAndLeavesTheDialogAsAuthored) {
    Launch launch(data());
    launch.prefs().set_int(keys::kComingFromOtherScene, 1);
    // With the question settled, an ordinary start would hide the dialog and log the answer.
    // Neither happens below, which shows that the flag skips that work; the flag itself is back at
    // 0 afterwards, so it counts for one start only.
    launch.prefs().set_int(keys::kShowConsent, 1);
    launch.open();
    EXPECT_EQ(launch.stored(keys::kComingFromOtherScene), 0);
    EXPECT_TRUE(launch.dialog->active_self())
        << "kept as authored, though the question is answered";
    EXPECT_EQ(launch.world.time().scale, 1);
    EXPECT_FALSE(launch.logged("Initailizing start called..."));
    EXPECT_FALSE(launch.logged("Consent Given as"));
}

TEST_F(ConsentTest, QuittingClearsTheComingFromAnotherSceneFlag) {
    {
        Launch launch(data());
        launch.open();
        // Set after the prompt has opened, because opening would itself clear the flag.
        launch.prefs().set_int(keys::kComingFromOtherScene, 1);
        launch.world.shutdown();
    }
    Launch next(data());
    // The prompt is not opened in this second start, so the 0 can only have been written by the
    // shutdown of the first.
    EXPECT_EQ(next.stored(keys::kComingFromOtherScene), 0);
}

TEST_F(ConsentTest, ShowConsentDialogBringsTheDialogBackWithoutTouchingTime) {
    Launch launch(data());
    launch.prefs().set_int(keys::kShowConsent, 1);
    ConsentScript& prompt = launch.open();
    ASSERT_FALSE(launch.dialog->active_self());
    prompt.ShowConsentDialog();
    EXPECT_TRUE(launch.dialog->active_self());
    // The dialog normally comes with a frozen game, but bringing it back by hand leaves the scale
    // at 1.
    EXPECT_EQ(launch.world.time().scale, 1);
}

TEST_F(ConsentTest, TheSettingsSwitchShowsTheStoredAnswerAndChangesItAndTheAdServiceAtOnce) {
    for (int stored : {0, 1}) {
        SCOPED_TRACE(stored);
        TestWorld world;
        world.prefs().set_int(keys::kSetConsent, stored);
        world.create_object("AdsManager").add_component<AdsManager>();
        GameObject& button = world.create_object("ConsentSwitch");
        // While the button is inactive its switch does not start, so the frame below starts the
        // facade alone. Activating the button later must fill in the label at once, because no
        // frame runs before it is read.
        button.set_active(false);  // the settings panel opens later
        auto& label = button.add_component<platform::Text>();
        auto& consent_switch = button.add_component<ConsentSwitch>();
        consent_switch.label = platform::Ref<platform::Text>(&label);
        world.step();
        button.set_active(true);
        const auto& ads = *world.system<platform::Services>().local_ads();
        EXPECT_EQ(label.text, stored ? ConsentSwitch::kGivenText : ConsentSwitch::kRefusedText);

        consent_switch.Toggle();
        EXPECT_EQ(world.prefs().get_int(keys::kSetConsent), stored ? 0 : 1);
        // Toggling also settles the question, even though this key was never written here, so a
        // player who answers in the settings is not asked at the next start.
        EXPECT_EQ(world.prefs().get_int(keys::kShowConsent), 1) << "the splash asks no more";
        EXPECT_EQ(ads.consent(), stored == 0);
        EXPECT_EQ(label.text, stored ? ConsentSwitch::kRefusedText : ConsentSwitch::kGivenText);

        // The second toggle leads back to the stored value the round began with, so both
        // directions are covered from either start.
        consent_switch.Toggle();
        EXPECT_EQ(world.prefs().get_int(keys::kSetConsent), stored);
        EXPECT_EQ(ads.consent(), stored == 1);
    }
}

}  // namespace
}  // namespace game
