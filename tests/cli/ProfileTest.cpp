/*
 * Round-trips mouse settings through the JSON profile text that makeProfile writes and readProfile
 * parses, and checks how a parsed Profile is applied onto a MouseSettings with applyTo. Tests
 * build settings with setDefaults and dump them with an indent of 2, so each key sits on its own
 * line. They then either read the text back or first change one spot with validWith. readProfile
 * returns a variant holding either a Profile or a one-line error that starts with the given file
 * name, often followed by the line of the bad key. applyTo reports refusal through its bool result
 * and error string, and a refused apply leaves the target as it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "model/AdvancedValues.h"
#include "model/Profile.h"

using namespace lark;

namespace {

// Settings with every kind of field away from the defaults, the bytes no page shows included.
MouseSettings unusualSettings()
{
    // Starting from defaults means any field not set below keeps its default value, so a
    // round-trip equality also covers those fields.
    MouseSettings s;
    setDefaults(s);
    s.opaqueAt00 = 0x5A;
    s.opaqueAt0D = 0x07;
    s.opaqueAt07 = 0xC3;
    s.opaqueAt08 = 0x11;
    // The opaque0F bytes get a descending pattern 7 apart, so a shifted or reordered array cannot
    // compare equal: index 0 is 0xF0 and index 1 is 0xE9.
    for (std::size_t i = 0; i < s.opaque0F.size(); ++i)
        s.opaque0F[i] = static_cast<std::uint8_t>(0xF0 - i * 7);
    s.pollingInterval = 4;
    s.motionSync = 1;
    s.slamClickFilter = 0;
    s.cpiLevelCount = 3;
    s.cpiLevels[1] = CpiLevel{1, 800, 1650};
    s.liftOffDistance = 2;
    s.angleSnapping = 1;
    s.buttons[0] = ButtonSlot{ButtonAction{2, 3, 4, 0}, 0xF0};
    s.buttons[1] = ButtonSlot{ButtonAction{0, 1, 0, 0}, 25};
    // Only the action of slot 3 and only the filter of slot 7 change, so the other half of each of
    // those slots stays at its default.
    s.buttons[3].action = ButtonAction{12, 0, 26000, 50};
    s.buttons[5] = ButtonSlot{ButtonAction{32, 0xE9, 0x1234, 0xABCD}, 0x77};
    s.buttons[6] = ButtonSlot{ButtonAction{3, 9, 1, 2}, 0x42};
    s.buttons[7].filter = 0;
    return s;
}

TEST(Profile, RestoresEverySettingAndByteOntoAnotherMouse)
{
    const MouseSettings source = unusualSettings();
    // The profile goes through its text form, so parsing is tested along with building the JSON
    // object.
    const std::string text = makeProfile(source, "V1.06").dump(2);

    auto read = readProfile(text, "profile.json");
    // When the read fails the variant holds the error string, which is streamed as the assertion
    // message.
    ASSERT_TRUE(std::holds_alternative<Profile>(read)) << std::get<std::string>(read);

    // The target starts from defaults rather than from source, so equality holds only if the
    // profile carried every changed field and every opaque byte.
    MouseSettings target;
    setDefaults(target);
    std::string error;
    ASSERT_TRUE(std::get<Profile>(read).applyTo(target, error)) << error;
    EXPECT_EQ(target, source);
}

TEST(Profile, CarriesFormatVersionFirmwareAndReadableNames)
{
    MouseSettings settings;
    setDefaults(settings);
    const nlohmann::ordered_json profile = makeProfile(settings, "V1.06");
    EXPECT_EQ(profile["format"], "larkctl-profile");
    EXPECT_EQ(profile["version"], 1);
    EXPECT_EQ(profile["firmware"], "V1.06");
    // The expected values are what setDefaults gives, stored under readable names and values
    // rather than raw bytes.
    EXPECT_EQ(profile["settings"]["polling-rate"], 8000);
    EXPECT_EQ(profile["settings"]["motion-sync"], false);
    EXPECT_EQ(profile["settings"]["cpi2"], (nlohmann::ordered_json{{"x", 800}, {"y", 800}}));
    EXPECT_EQ(profile["settings"]["right-button"], "RIGHT CLICK");
    // Bytes that no setting names are kept under opaque as hex strings, two digits per byte.
    EXPECT_EQ(profile["opaque"]["sixth-slot"], "09f10000000008");
    EXPECT_EQ(profile["opaque"]["block-0d"], "02");
}

TEST(Profile, LeavesOutSettingsItDoesNotName)
{
    // A hand-written profile that names only one setting and has no firmware entry still parses.
    const std::string text =
        R"({"format": "larkctl-profile", "version": 1, "settings": {"cpi1": {"x": 900, "y": 900}}})";
    auto read = readProfile(text, "-");
    ASSERT_TRUE(std::holds_alternative<Profile>(read)) << std::get<std::string>(read);
    // Starting from settings that differ from the defaults everywhere shows that settings the
    // profile leaves out keep their current values instead of being reset.
    MouseSettings settings = unusualSettings();
    MouseSettings expected = settings;
    expected.cpiLevels[0] = CpiLevel{0, 900, 900};
    std::string error;
    ASSERT_TRUE(std::get<Profile>(read).applyTo(settings, error)) << error;
    EXPECT_EQ(settings, expected);
}

// One row of the parameterized table below; the label becomes the test-name suffix and text is the
// whole input to readProfile.
struct BadProfile {
    const char* label;
    std::string text;
    const char* message;  // the start of the one-line error, or a part of it
};

// Builds the default profile text and replaces the first occurrence of from with to, so each bad
// case differs from a valid profile in one spot. If from is absent, the EXPECT_NE flags it and
// replace then throws std::out_of_range, because npos is past the end of the string.
std::string validWith(const std::string& from, const std::string& to)
{
    MouseSettings settings;
    setDefaults(settings);
    std::string text = makeProfile(settings, "V1.06").dump(2);
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

class BadProfiles : public testing::TestWithParam<BadProfile> {};

TEST_P(BadProfiles, AreRefusedWithOneLineNamingTheField)
{
    // The name backup.json is what each error must start with.
    auto read = readProfile(GetParam().text, "backup.json");
    ASSERT_TRUE(std::holds_alternative<std::string>(read)) << "accepted: " << GetParam().text;
    const std::string& error = std::get<std::string>(read);
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
    // rfind with a start position of 0 only matches at the very start, so this checks that the
    // error begins with the file name.
    EXPECT_EQ(error.rfind("backup.json", 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

// An empty from is found at position 0 and replaces nothing, so this is the full default profile
// cut off after 300 characters, in the middle of the document.
const std::string kTruncated = validWith("", "").substr(0, 300);

// A renamed version key is refused as an unknown field, a version given as a string is reported as
// missing, a negative filter gets the same range message as one above 25, and the cut-off text
// counts as malformed JSON.
INSTANTIATE_TEST_SUITE_P(
    Table, BadProfiles,
    testing::Values(
        BadProfile{"empty", "", "backup.json: the profile is empty"},
        BadProfile{"blank", " \n\t\n", "the profile is empty"},
        BadProfile{"malformed", "{\n  \"version\": 1,\n  oops\n}", "backup.json:3: malformed JSON"},
        BadProfile{"truncated", kTruncated, "malformed JSON"},
        BadProfile{"not_an_object", "[1, 2]", "a profile is a JSON object"},
        BadProfile{"not_a_profile", R"({"version": 1})", "not a larkctl profile"},
        BadProfile{"newer_format", validWith("\"version\": 1", "\"version\": 2"),
                   "backup.json:3: version: the profile has format 2, newer than this larkctl reads (1)"},
        BadProfile{"version_missing", validWith("\"version\": 1", "\"versio\": 1"), "unknown field 'versio'"},
        BadProfile{"version_not_a_number", validWith("\"version\": 1", "\"version\": \"1\""),
                   "version: missing"},
        BadProfile{"unknown_setting", validWith("\"cpi1\"", "\"cpi0\""), "settings.cpi0: unknown setting"},
        BadProfile{"wrong_type_number", validWith("\"polling-rate\": 8000", "\"polling-rate\": \"8000\""),
                   "settings.polling-rate: expected a whole number, found string \"8000\""},
        BadProfile{"wrong_type_switch", validWith("\"motion-sync\": false", "\"motion-sync\": 0"),
                   "settings.motion-sync: expected true or false"},
        BadProfile{"wrong_type_cpi", validWith("\"cpi2\": {", "\"cpi2\": {\"z\": 1, "),
                   "settings.cpi2: expected an object {\"x\": whole number, \"y\": whole number}"},
        BadProfile{"fractional", validWith("\"cpi-levels\": 4", "\"cpi-levels\": 2.5"),
                   "settings.cpi-levels: expected a whole number, found number 2.5"},
        BadProfile{"out_of_range_filter",
                   validWith("\"middle-multiclick-filter\": 8", "\"middle-multiclick-filter\": 30"),
                   "settings.middle-multiclick-filter: '30' is not one of: 0 to 25"},
        BadProfile{"negative", validWith("\"back-multiclick-filter\": 8", "\"back-multiclick-filter\": -1"),
                   "0 to 25"},
        BadProfile{"out_of_range_cpi", validWith("\"x\": 400", "\"x\": 24"),
                   "settings.cpi1: CPI 24 is out of range"},
        BadProfile{"unknown_action", validWith("\"MIDDLE CLICK\"", "\"TELEPORT\""), "settings.middle-button"},
        BadProfile{"contradiction",
                   validWith("\"left-multiclick-filter\": 8", "\"left-multiclick-filter\": null"),
                   "only while left-spdt"},
        BadProfile{"opaque_length", validWith("\"block-0d\": \"02\"", "\"block-0d\": \"0002\""),
                   "opaque.block-0d: expected a string of 2 hex digits"},
        BadProfile{"opaque_not_hex", validWith("\"block-00\": \"00\"", "\"block-00\": \"zz\""),
                   "opaque.block-00"},
        BadProfile{"unknown_opaque", validWith("\"block-00\"", "\"block-01\""),
                   "opaque.block-01: unknown field"},
        BadProfile{"unknown_top_level", validWith("\"settings\"", "\"setting\""), "unknown field 'setting'"}),
    [](const auto& info) { return std::string(info.param.label); });

// Counts the newlines before the first quoted occurrence of key and returns a 1-based line number.
// In the text at the test below, "left-multiclick-filter" follows three newlines, so the result is
// 4. If key is absent, find returns npos and every newline in the text is counted.
std::size_t lineOf(const std::string& text, const std::string& key)
{
    std::size_t line = 1;
    for (std::size_t i = 0; i < text.find("\"" + key + "\""); ++i)
        line += text[i] == '\n';
    return line;
}

// A value checked on its own and one the rules between settings refuse are both told at their
// own line, under their settings. name.
TEST(Profile, NamesTheLineOfTheBadField)
{
    struct Case {
        std::string text;
        const char* key;
    };
    // A refusal that comes from a rule between settings is reported at the key the rule names, not
    // at the edited key: turning motion-sync on is reported at polling-rate.
    const std::vector<Case> cases = {
        {validWith("\"polling-rate\": 8000", "\"polling-rate\": 3000"), "polling-rate"},
        {validWith("\"left-button\": \"LEFT CLICK\"", "\"left-button\": \"DISABLE\""), "left-button"},
        {validWith("\"motion-sync\": false", "\"motion-sync\": true"), "polling-rate"},
        {validWith("\"left-multiclick-filter\": 8", "\"left-multiclick-filter\": null"),
         "left-multiclick-filter"},
        // Left-handed mode gives the right button the click the profile gives it something else.
        {validWith("\"left-handed\": false", "\"left-handed\": true"), "right-button"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        auto read = readProfile(c.text, "p.json");
        ASSERT_TRUE(std::holds_alternative<std::string>(read));
        const std::string& error = std::get<std::string>(read);
        // The error must start with the file name, the line, then "settings." and the key, in that
        // order.
        EXPECT_EQ(error.rfind("p.json:" + std::to_string(lineOf(c.text, c.key)) + ": settings." + c.key, 0),
                  0u)
            << error;
    }
}

// What the mouse holds can refuse a profile that is fine on its own: the error still names the
// field's line.
TEST(Profile, ARuleTheMouseMeetsNamesTheLineToo)
{
    const std::string text = R"({"format": "larkctl-profile", "version": 1,
 "settings": {
  "lift-off-distance": "2mm",
  "left-multiclick-filter": 3}})";
    auto read = readProfile(text, "p.json");
    // The profile passes on its own; the refusal comes only from applyTo, against the filter the
    // mouse already holds.
    ASSERT_TRUE(std::holds_alternative<Profile>(read)) << std::get<std::string>(read);
    MouseSettings settings;
    setDefaults(settings);
    // With the left slot filter at kSpdtSpeedFilter, the profile's left-multiclick-filter
    // conflicts with what the mouse holds.
    settings.buttons[LeftSlot].filter = kSpdtSpeedFilter;
    const MouseSettings before = settings;
    std::string error;
    EXPECT_FALSE(std::get<Profile>(read).applyTo(settings, error));
    EXPECT_EQ(
        error.rfind("p.json:4: settings.left-multiclick-filter is not used while left-spdt is speed", 0), 0u)
        << error;
    // Nothing is applied on refusal, not even lift-off-distance, which the profile also sets and
    // which is not part of the conflict.
    EXPECT_EQ(settings, before);
}

}  // namespace
