/*
 * Checks the named-setting vocabulary that maps MouseSettings to and from words. Reading goes
 * through findSetting and settingText; writing goes through a SettingsEdit, where assign takes
 * each name and value in turn and applyTo then writes them all into a MouseSettings in one step.
 * The edit table checks that an edit changes exactly the expected fields, the error table that a
 * refusal gives a one-line message and leaves the settings untouched, and the last test that the
 * text of every setting, fed back through an edit, gives the same settings.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/Vocabulary.h"

using namespace lark;

namespace {

// Each call builds a fresh defaulted struct, so no case sees another's changes.
MouseSettings defaults()
{
    MouseSettings settings;
    setDefaults(settings);
    return settings;
}

// EXPECT_NE only records a failure, so on an unknown name this returns an empty string instead of
// dereferencing null, and the caller's comparison fails as well.
std::string text(const MouseSettings& settings, const char* name)
{
    const Setting* setting = findSetting(name);
    EXPECT_NE(setting, nullptr) << name;
    return setting ? settingText(*setting, settings) : std::string();
}

TEST(SettingNames, DefaultsInWords)
{
    const MouseSettings settings = defaults();
    const std::vector<std::pair<const char*, const char*>> expected = {
        {"cpi-levels", "4"},
        {"cpi1", "400x400"},
        {"cpi4", "3200x3200"},
        {"lift-off-distance", "1mm"},
        {"angle-snapping", "off"},
        {"ripple-control", "off"},
        {"motion-sync", "off"},
        {"polling-rate", "8000"},
        {"slam-click-filter", "on"},
        {"left-spdt", "off"},
        {"left-multiclick-filter", "8"},
        {"back-multiclick-filter", "8"},
        {"left-handed", "off"},
        {"left-button", "LEFT CLICK"},
        {"right-button", "RIGHT CLICK"},
        {"forward-button", "FORWARD"},
        {"wheel-down", "SCROLL DOWN"},
    };
    for (const auto& [name, value] : expected)
        EXPECT_EQ(text(settings, name), value) << name;
}

// setup runs on the defaults before the edit; expect runs on a copy taken after setup, so each
// case lists only the fields the edit should change, and none means the edit should change
// nothing.
struct EditCase {
    const char* label;
    std::vector<std::pair<const char*, const char*>> assignments;
    std::function<void(MouseSettings&)> setup;   // the mouse's settings before
    std::function<void(MouseSettings&)> expect;  // defaults (after setup) with the expected changes
};

void none(MouseSettings&) {}

class SettingEdits : public testing::TestWithParam<EditCase> {};

// The expected value is taken before the edit and the whole struct is compared, so a stray change
// to any unlisted field fails the case.
TEST_P(SettingEdits, ChangeExactlyTheirFields)
{
    MouseSettings settings = defaults();
    GetParam().setup(settings);
    MouseSettings expected = settings;
    GetParam().expect(expected);

    SettingsEdit edit;
    std::string error;
    for (const auto& [name, value] : GetParam().assignments)
        ASSERT_TRUE(edit.assign(name, value, error)) << error;
    ASSERT_TRUE(edit.applyTo(settings, error)) << error;
    EXPECT_EQ(settings, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SettingEdits,
    testing::Values(EditCase{"cpi_pair",
                             {{"cpi2", "800x1600"}},
                             none,
                             [](MouseSettings& s) {
                                 // The first CpiLevel field is 1 here because the axes differ; the
                                 // single number 824 below stores 0 and 800 on both axes, rounded
                                 // onto the grid.
                                 s.cpiLevels[1] = CpiLevel{1, 800, 1600};
                             }},
                    EditCase{"cpi_one_number_on_the_grid",
                             {{"cpi1", "824"}},
                             none,
                             [](MouseSettings& s) {
                                 s.cpiLevels[0] = CpiLevel{0, 800, 800};
                             }},
                    EditCase{"cpi_rounds_25_up",
                             {{"cpi3", "825X26000"}},
                             none,
                             [](MouseSettings& s) {
                                 // An upper-case X is accepted, 825 rounds up to 850, and 26000 is
                                 // taken as the top of the range.
                                 s.cpiLevels[2] = CpiLevel{1, 850, 26000};
                             }},
                    EditCase{"cpi_equal_axes_clear_the_differ_flag",
                             {{"cpi1", "900"}},
                             [](MouseSettings& s) {
                                 s.cpiLevels[0] = CpiLevel{1, 400, 800};
                             },
                             [](MouseSettings& s) {
                                 // A single number writes both axes and clears the flag the setup
                                 // set.
                                 s.cpiLevels[0] = CpiLevel{0, 900, 900};
                             }},
                    EditCase{"levels_and_lod",
                             {{"cpi-levels", "2"}, {"lift-off-distance", "2MM"}},
                             none,
                             [](MouseSettings& s) {
                                 // The unit is read without regard to case, and 2MM stores the
                                 // plain 2.
                                 s.cpiLevelCount = 2;
                                 s.liftOffDistance = 2;
                             }},
                    EditCase{"polling_rates",
                             {{"polling-rate", "2000Hz"}},
                             none,
                             [](MouseSettings& s) { s.pollingInterval = 4; }},
                    EditCase{"motion_sync_takes_8000_away",
                             {{"motion-sync", "on"}},
                             none,
                             [](MouseSettings& s) {
                                 // The stored interval gives the rate: these cases use 1 for 8000,
                                 // 4 for 2000 and 8 for 1000. Turning motion sync on from the
                                 // default 8000 moves the interval to 2 without a rate being
                                 // named.
                                 s.motionSync = 1;
                                 s.pollingInterval = 2;
                             }},
                    EditCase{"motion_sync_keeps_a_lower_rate",
                             {{"motion-sync", "on"}, {"polling-rate", "1000"}},
                             none,
                             [](MouseSettings& s) {
                                 // A rate given in the same edit is kept when motion sync allows
                                 // it.
                                 s.motionSync = 1;
                                 s.pollingInterval = 8;
                             }},
                    EditCase{"8000_with_motion_sync_off",
                             {{"polling-rate", "8000"}, {"motion-sync", "off"}},
                             [](MouseSettings& s) {
                                 s.motionSync = 1;
                                 s.pollingInterval = 2;
                             },
                             [](MouseSettings& s) {
                                 // Both take effect together although the rate comes first:
                                 // applyTo sees the whole edit, so 8000 passes because motion sync
                                 // goes off in the same step.
                                 s.motionSync = 0;
                                 s.pollingInterval = 1;
                             }},
                    EditCase{
                        "switches",
                        {{"angle-snapping", "on"}, {"ripple-control", "ON"}, {"slam-click-filter", "off"}},
                        none,
                        [](MouseSettings& s) {
                            // The switch words are read without regard to case.
                            s.angleSnapping = 1;
                            s.rippleControl = 1;
                            s.slamClickFilter = 0;
                        }},
                    EditCase{"spdt_mode",
                             {{"left-spdt", "speed"}, {"right-spdt", "safe"}},
                             none,
                             [](MouseSettings& s) {
                                 // The SPDT mode shares the byte with the multiclick filter: speed
                                 // stores 0xF1, safe 0xF0, and off writes 8, as the next case
                                 // shows.
                                 s.buttons[0].filter = 0xF1;
                                 s.buttons[1].filter = 0xF0;
                             }},
                    EditCase{"spdt_off_gives_8",
                             {{"right-spdt", "off"}},
                             [](MouseSettings& s) { s.buttons[1].filter = 0xF0; },
                             [](MouseSettings& s) { s.buttons[1].filter = 8; }},
                    // Order on the command line does not matter: SPDT first, then the filter.
                    EditCase{"filter_after_spdt_off",
                             {{"left-multiclick-filter", "3"}, {"left-spdt", "off"}},
                             [](MouseSettings& s) { s.buttons[0].filter = 0xF1; },
                             [](MouseSettings& s) { s.buttons[0].filter = 3; }},
                    EditCase{"filter_dash_keeps_the_mode",
                             {{"left-multiclick-filter", "-"}},
                             [](MouseSettings& s) { s.buttons[0].filter = 0xF0; },
                             none},
                    EditCase{"filters",
                             {{"middle-multiclick-filter", "0"}, {"back-multiclick-filter", "25"}},
                             none,
                             [](MouseSettings& s) {
                                 // 0 and 25 are the two ends of the filter range; 26 is refused
                                 // below.
                                 s.buttons[2].filter = 0;
                                 s.buttons[4].filter = 25;
                             }},
                    EditCase{"left_handed_moves_the_right_action",
                             {{"left-handed", "on"}},
                             [](MouseSettings& s) {
                                 // The setup gives the right button an action other than its
                                 // default; left-handed on moves it to the left button and puts
                                 // LEFT CLICK, stored as {0, 1, 0, 0}, on the right.
                                 s.buttons[1].action = ButtonAction{32, 0xE9, 0, 0};
                             },
                             [](MouseSettings& s) {
                                 s.buttons[0].action = ButtonAction{32, 0xE9, 0, 0};
                                 s.buttons[1].action = ButtonAction{0, 1, 0, 0};
                             }},
                    EditCase{"left_handed_off_moves_it_back",
                             {{"left-handed", "off"}},
                             [](MouseSettings& s) {
                                 s.buttons[0].action = ButtonAction{0, 2, 0, 0};
                                 s.buttons[1].action = ButtonAction{0, 1, 0, 0};
                             },
                             [](MouseSettings& s) {
                                 // Off puts LEFT CLICK back on the left and the {0, 2, 0, 0}
                                 // action back on the right.
                                 s.buttons[0].action = ButtonAction{0, 1, 0, 0};
                                 s.buttons[1].action = ButtonAction{0, 2, 0, 0};
                             }},
                    EditCase{"left_handed_with_its_actions",
                             {{"left-handed", "on"}, {"left-button", "MUTE"}, {"right-button", "LEFT CLICK"}},
                             none,
                             [](MouseSettings& s) {
                                 // Actions named in the same edit as left-handed win over the
                                 // swap, as long as the right button keeps LEFT CLICK.
                                 s.buttons[0].action = ButtonAction{32, 0xE2, 0, 0};
                                 s.buttons[1].action = ButtonAction{0, 1, 0, 0};
                             }},
                    EditCase{"actions",
                             {{"forward-button", "Ctrl+Shift+A"},
                              {"back-button", "fixed-cpi:800x1600"},
                              {"wheel-up", "DISABLE"}},
                             none,
                             [](MouseSettings& s) {
                                 // These cases tie forward-button to buttons[3], back-button to
                                 // buttons[4] and wheel-up to buttons[6]; a fixed-CPI action keeps
                                 // its X and Y in the last two fields.
                                 s.buttons[3].action = ButtonAction{2, 3, 4, 0};
                                 s.buttons[4].action = ButtonAction{12, 0, 800, 1600};
                                 s.buttons[6].action = ButtonAction{255, 0, 0, 0};
                             }}),
    [](const auto& info) { return std::string(info.param.label); });

// message need only be found inside the error, not match it whole.
struct ErrorCase {
    const char* label;
    std::vector<std::pair<const char*, const char*>> assignments;
    std::function<void(MouseSettings&)> setup;
    const char* message;  // part of the one-line error
};

class SettingErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(SettingErrors, RefuseAndLeaveTheSettingsAlone)
{
    MouseSettings settings = defaults();
    GetParam().setup(settings);
    const MouseSettings before = settings;
    SettingsEdit edit;
    std::string error;
    bool ok = true;
    for (const auto& [name, value] : GetParam().assignments)
        ok = ok && edit.assign(name, value, error);
    if (ok)
        ok = edit.applyTo(settings, error);
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    // A failed edit, whether refused by assign or by applyTo, must leave every field as it was.
    EXPECT_EQ(settings, before);
}

// unknown-N writes a raw stored value and is refused where N already has a name: 1 is motion sync
// on, 241 is 0xF1, the speed SPDT mode, and 800x800 lies on the grid; 256 does not fit a byte.
// Conflicts between settings, such as 8000 with motion sync, name the assignment that would settle
// them.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingErrors,
    testing::Values(
        ErrorCase{"unknown_name", {{"dpi", "800"}}, none, "no setting is called 'dpi'"},
        ErrorCase{"cpi_below_range", {{"cpi1", "10"}}, none, "out of range (50 to 26000)"},
        ErrorCase{"cpi_above_range", {{"cpi1", "800x26050"}}, none, "out of range"},
        ErrorCase{"cpi_not_a_number", {{"cpi1", "fast"}}, none, "not a CPI value"},
        ErrorCase{"cpi_negative", {{"cpi1", "-800"}}, none, "not a CPI value"},
        ErrorCase{"level_count", {{"cpi-levels", "5"}}, none, "cpi-levels: '5' is not one of: 1 to 4"},
        ErrorCase{"level_count_zero", {{"cpi-levels", "0"}}, none, "1 to 4"},
        ErrorCase{"polling_rate_not_offered", {{"polling-rate", "3000"}}, none, "1000, 2000, 4000, 8000"},
        ErrorCase{"filter_above_25", {{"middle-multiclick-filter", "26"}}, none, "0 to 25"},
        ErrorCase{"filter_dash_on_middle", {{"middle-multiclick-filter", "-"}}, none, "0 to 25"},
        ErrorCase{"lod", {{"lift-off-distance", "3mm"}}, none, "1mm, 2mm"},
        ErrorCase{"switch_word", {{"angle-snapping", "yes"}}, none, "on, off"},
        ErrorCase{"spdt_word", {{"left-spdt", "fast"}}, none, "off, speed, safe"},
        ErrorCase{"action_unknown", {{"middle-button", "TELEPORT"}}, none, "middle-button: 'TELEPORT'"},
        ErrorCase{"fixed_cpi_on_the_wheel", {{"wheel-up", "fixed-cpi:800"}}, none, "not the wheel"},
        ErrorCase{"given_twice", {{"cpi1", "800"}, {"cpi1", "900"}}, none, "given twice"},
        // unknown-... gives only values without a name, and only where a setting can hold one.
        ErrorCase{"unknown_switch_value_with_a_name", {{"motion-sync", "unknown-1"}}, none, "no name"},
        ErrorCase{"unknown_beyond_a_byte", {{"angle-snapping", "unknown-256"}}, none, "no name"},
        ErrorCase{"unknown_interval_with_a_name", {{"polling-rate", "unknown-interval-8"}}, none, "no name"},
        ErrorCase{
            "unknown_byte_for_an_interval", {{"polling-rate", "unknown-3"}}, none, "unknown-interval-N"},
        ErrorCase{"unknown_level_count_in_range", {{"cpi-levels", "unknown-4"}}, none, "1 to 4"},
        ErrorCase{"unknown_filter_that_is_an_spdt_mode",
                  {{"left-multiclick-filter", "unknown-241"}},
                  none,
                  "no name"},
        ErrorCase{"unknown_lod_with_a_name", {{"lift-off-distance", "unknown-2"}}, none, "1mm, 2mm"},
        ErrorCase{"unknown_cpi_on_the_grid", {{"cpi1", "unknown-800x800"}}, none, "off the grid"},
        ErrorCase{"unknown_cpi_beyond_16_bits", {{"cpi1", "unknown-70000x800"}}, none, "off the grid"},
        ErrorCase{"unknown_left_handed", {{"left-handed", "unknown-2"}}, none, "on, off"},
        ErrorCase{"unknown_spdt", {{"left-spdt", "unknown-7"}}, none, "off, speed, safe"},
        ErrorCase{"unknown_filter_under_spdt",
                  {{"left-multiclick-filter", "unknown-30"}},
                  [](MouseSettings& s) { s.buttons[0].filter = 0xF1; },
                  "add left-spdt=off"},
        ErrorCase{"8000_with_motion_sync",
                  {{"motion-sync", "on"}, {"polling-rate", "8000"}},
                  none,
                  "not offered while motion sync is on"},
        ErrorCase{"8000_while_motion_sync_is_on",
                  {{"polling-rate", "8000"}},
                  [](MouseSettings& s) {
                      // With motion sync already on in the mouse, 8000 alone is refused and the
                      // message names the switch to add.
                      s.motionSync = 1;
                      s.pollingInterval = 2;
                  },
                  "add motion-sync=off"},
        ErrorCase{"filter_under_spdt",
                  {{"left-multiclick-filter", "3"}},
                  [](MouseSettings& s) { s.buttons[0].filter = 0xF1; },
                  "add left-spdt=off"},
        ErrorCase{
            "filter_dash_without_spdt", {{"right-multiclick-filter", "-"}}, none, "only while right-spdt"},
        ErrorCase{"left_handed_contradicted",
                  {{"left-handed", "on"}, {"right-button", "BACK"}},
                  none,
                  "in left-handed mode the right button gives LEFT CLICK"},
        ErrorCase{"right_button_made_left_click_while_right_handed_stays_asked",
                  {{"left-handed", "off"}, {"right-button", "LEFT CLICK"}},
                  none,
                  "contradicts right-button"},
        // One of the two main buttons always keeps the primary click.
        ErrorCase{"left_button_only_in_left_handed_mode",
                  {{"left-button", "DISABLE"}},
                  none,
                  "add left-handed=on"}),
    [](const auto& info) { return std::string(info.param.label); });

// What show prints, set takes back without changing a thing.
TEST(SettingNames, EveryShownValueSetsBackToTheSameSettings)
{
    // Seven mice: the defaults and six variants, each run through a full show-then-set cycle.
    std::vector<MouseSettings> mice(7, defaults());
    // SPDT modes on both main buttons, with motion sync at 1000 (interval 8).
    mice[1].buttons[0].filter = 0xF1;
    mice[1].buttons[1].filter = 0xF0;
    mice[1].motionSync = 1;
    mice[1].pollingInterval = 8;
    // The left-handed layout and a changed forward action.
    mice[2].buttons[0].action = ButtonAction{0, 2, 0, 0};
    mice[2].buttons[1].action = ButtonAction{0, 1, 0, 0};
    mice[2].buttons[3].action = ButtonAction{2, 1, 0x57, 0};
    // A level whose axes differ, a fixed-CPI action on back and another action on wheel-up.
    mice[3].cpiLevels[2] = CpiLevel{1, 850, 26000};
    mice[3].buttons[4].action = ButtonAction{12, 0, 800, 1600};
    mice[3].buttons[6].action = ButtonAction{3, 1, 2, 3};
    // Filter 0 on the middle button, 2mm lift-off and a single CPI level.
    mice[4].buttons[2].filter = 0;
    mice[4].liftOffDistance = 2;
    mice[4].cpiLevelCount = 1;
    // Stored values that no page or command offers come back as they were.
    mice[5].angleSnapping = 2;
    // Here interval 3 is no listed rate, 7 levels exceed 1 to 4, 1234x30000 is off the grid and
    // out of range, 0xF2 is no SPDT mode and 30 is above 25, so settingText must print each in a
    // form that assign accepts back.
    mice[5].rippleControl = 0xFF;
    mice[5].motionSync = 191;
    mice[5].slamClickFilter = 7;
    mice[5].liftOffDistance = 3;
    mice[5].pollingInterval = 3;
    mice[5].cpiLevelCount = 7;
    mice[5].cpiLevels[0] = CpiLevel{1, 1234, 30000};
    mice[5].cpiLevels[3] = CpiLevel{0, 0, 0};
    mice[5].buttons[0].filter = 0xF2;
    mice[5].buttons[2].filter = 30;
    // Motion sync 2 with interval 1 must pass although motion sync 1 refuses 8000, and a level
    // count of 0 lies outside 1 to 4.
    mice[6].motionSync = 2;
    mice[6].pollingInterval = 1;
    mice[6].cpiLevelCount = 0;
    mice[6].cpiLevels[1] = CpiLevel{0, 800, 800};
    // Every setting from allSettings is assigned once, so one edit carries the whole mouse and the
    // given-twice rule never fires.
    for (std::size_t i = 0; i < mice.size(); ++i) {
        MouseSettings settings = mice[i];
        SettingsEdit edit;
        std::string error;
        for (const Setting& setting : allSettings())
            ASSERT_TRUE(edit.assign(setting.name, settingText(setting, mice[i]), error))
                << i << ": " << error;
        ASSERT_TRUE(edit.applyTo(settings, error)) << i << ": " << error;
        EXPECT_EQ(settings, mice[i]) << "mouse " << i;
        // changedSettings must also report nothing between the original and the result.
        EXPECT_TRUE(changedSettings(mice[i], settings).empty());
    }
}

}  // namespace
