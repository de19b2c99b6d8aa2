/*
 * Maps the settings that larkctl and the window name onto MouseSettings through the kSettings
 * table. Each row carries a name, help, accepted-values text, choices, bounds, a slot index and a
 * reader/writer pair. Typed text goes through checkValue, which turns it into canonical words,
 * into SettingsEdit::assign, which keeps one value per setting. applyTo then runs the writers on a
 * copy in table order, left-handed first, and keeps the result only if every writer and the final
 * handedness check pass. Readers turn settings back into the same words, so settingText,
 * changedSettings and the unknown- forms carry stored bytes across exactly.
 */
#include "model/Vocabulary.h"

#include <algorithm>
#include <array>
#include <variant>

#include "model/ActionText.h"
#include "model/Actions.h"
#include "model/AdvancedValues.h"
#include "model/Cpi.h"
#include "model/Rules.h"
#include "model/Text.h"
#include "model/Words.h"

namespace lark {

namespace {

constexpr std::string_view kSwitch = "on, off";
constexpr std::string_view kFilter = "0 to 25";
constexpr std::string_view kCpi = "XxY, or one number for both axes; put on the grid of 50 (824 gives 800)";
constexpr std::string_view kAction = "an action (LEFT CLICK, VOLUME UP, CPI LOOP, DISABLE, ...), a key "
                                     "(Ctrl+Shift+A, Page Up, key:Back), or fixed-cpi:800x800";
constexpr std::string_view kWheelAction = "an action (SCROLL UP, VOLUME UP, CPI LOOP, DISABLE, ...) or a key "
                                          "(Ctrl+Shift+A, Page Up, key:Back)";

// Each Choice pairs its canonical word with the shown words and the stored byte. writeChoice
// writes that byte, and choiceOfStored looks it up.
constexpr auto kLiftOffChoices = std::to_array<Choice>(
    {{"1mm", LARK_WORDS("Vocabulary", "1mm"), 1}, {"2mm", LARK_WORDS("Vocabulary", "2mm"), 2}});
// In the order of the window's list.
constexpr auto kPollingChoices = std::to_array<Choice>({{"1000", LARK_WORDS("Vocabulary", "1000Hz"), 8},
                                                        {"2000", LARK_WORDS("Vocabulary", "2000Hz"), 4},
                                                        {"4000", LARK_WORDS("Vocabulary", "4000Hz"), 2},
                                                        {"8000", LARK_WORDS("Vocabulary", "8000Hz"), 1}});
// readSpdt and writeSpdt use only the word and position of these entries. They map positions
// through spdtIndexForFilter and filterForSpdtIndex, not through the stored bytes.
constexpr auto kSpdtChoices =
    std::to_array<Choice>({{"off", LARK_WORDS("Vocabulary", "OFF"), 0},
                           {"speed", LARK_WORDS("Vocabulary", "KV Speed Mode"), kSpdtSpeedFilter},
                           {"safe", LARK_WORDS("Vocabulary", "KV Safe Mode"), kSpdtSafeFilter}});

// helpText fills %1 with the row's subject and %2 with cpiRangeText().
constexpr std::string_view kCpiHelp = LARK_WORDS(
    "Vocabulary",
    "CPI level %1: how far the pointer moves for each inch the mouse moves, %2; X is horizontal, Y "
    "vertical. Higher is faster.");
constexpr std::string_view kFilterHelp = LARK_WORDS(
    "Vocabulary",
    "Multiclick filter of the %1: ignores the extra clicks a worn switch can send right after a real "
    "one. 0 to 25: higher filters more, but very fast double clicks may be lost.");
constexpr std::string_view kSpdtHelp = LARK_WORDS(
    "Vocabulary",
    "Switch mode of the %1. OFF uses the multiclick filter; KV Speed Mode registers clicks fastest; "
    "KV Safe Mode guards best against double clicks.");
constexpr std::string_view kButtonHelp = LARK_WORDS(
    "Vocabulary", "What %1 does: a mouse click, a keyboard key, a CPI change, a media key, or nothing.");

// A stored value that no page or command offers is shown as these words and taken back as exactly
// that value, so that what one mouse held can be restored on it or copied to another.
constexpr std::string_view kUnknown = "unknown-";
// Polling rate's own prefix: checkUnknown and writePollingRate use it in place of kUnknown, so the
// number after it is read as the interval byte, not as Hz.
constexpr std::string_view kUnknownInterval = "unknown-interval-";

// Example: odd(2) gives "unknown-2".
std::string odd(std::uint8_t value)
{
    return std::string(kUnknown) + std::to_string(value);
}

// The byte of "unknown-N" (with `prefix`); nothing for other words.
std::optional<std::uint8_t> unknownByte(std::string_view words, std::string_view prefix = kUnknown)
{
    // Example: "unknown-37" gives 37. "unknown-256", "unknown-" and "unknown-x" give nothing,
    // since the rest must be a whole number no higher than 255.
    if (!words.starts_with(prefix))
        return std::nullopt;
    const std::optional<std::uint32_t> value = parseUnsigned(words.substr(prefix.size()));
    if (!value || *value > 0xFF)
        return std::nullopt;
    return static_cast<std::uint8_t>(*value);
}

// The two values of "unknown-XxY"; nothing for other words.
std::optional<CpiPair> unknownCpi(std::string_view words)
{
    // Both halves must be whole decimal numbers up to 65535, so "unknown-70000x800" and
    // "unknown-800" give nothing.
    if (!words.starts_with(kUnknown))
        return std::nullopt;
    words.remove_prefix(kUnknown.size());
    const std::size_t cross = words.find('x');
    if (cross == std::string_view::npos)
        return std::nullopt;
    const std::optional<std::uint32_t> x = parseUnsigned(words.substr(0, cross));
    const std::optional<std::uint32_t> y = parseUnsigned(words.substr(cross + 1));
    if (!x || !y || *x > 0xFFFF || *y > 0xFFFF)
        return std::nullopt;
    return CpiPair{static_cast<std::uint16_t>(*x), static_cast<std::uint16_t>(*y)};
}

bool cpiOffered(std::uint16_t value)
{
    // A value counts as offered when normalizeCpi leaves it unchanged. readCpi and checkUnknown
    // use this to decide when a pair needs the unknown- form.
    return normalizeCpi(value) == value;
}

std::uint8_t& slotFilter(MouseSettings& settings, const Setting& setting)
{
    // A filter row's index is its button slot.
    return settings.buttons[static_cast<std::size_t>(setting.index)].filter;
}

// Readers and writers, one per kind of field.

template <std::uint8_t MouseSettings::*Field>
std::string readSwitch(const Setting&, const MouseSettings& settings)
{
    // Bytes 0 and 1 are off and on. Any other byte reads as unknown-N, so it can be written back
    // unchanged.
    const std::uint8_t value = settings.*Field;
    if (value <= 1)
        return value ? "on" : "off";
    return odd(value);
}

template <std::uint8_t MouseSettings::*Field>
bool writeSwitch(const Setting&, MouseSettings& settings, const std::string& words, std::string&)
{
    // Any word but "on" writes 0. This relies on checkValue letting only on, off or unknown-N
    // through.
    settings.*Field = unknownByte(words).value_or(words == "on" ? 1 : 0);
    return true;
}

template <std::uint8_t MouseSettings::*Field>
std::string readNumber(const Setting& setting, const MouseSettings& settings)
{
    const std::uint8_t value = settings.*Field;
    // The bounds come from the row: cpi-levels has min 1, so byte 0 reads as "unknown-0".
    if (value < setting.min || value > setting.max)
        return odd(value);
    return std::to_string(value);
}

template <std::uint8_t MouseSettings::*Field>
bool writeNumber(const Setting&, MouseSettings& settings, const std::string& words, std::string&)
{
    settings.*Field =
        unknownByte(words).value_or(static_cast<std::uint8_t>(parseUnsigned(words).value_or(0)));
    return true;
}

template <std::uint8_t MouseSettings::*Field>
std::string readChoice(const Setting& setting, const MouseSettings& settings)
{
    // A byte that no choice stores, such as 3 for lift-off-distance, reads as "unknown-3".
    const Choice* choice = choiceOfStored(setting, settings.*Field);
    return choice ? std::string(choice->word) : odd(settings.*Field);
}

template <std::uint8_t MouseSettings::*Field>
bool writeChoice(const Setting& setting, MouseSettings& settings, const std::string& words, std::string&)
{
    // Both checks run, but no choice word in the table starts with unknown-, so at most one of
    // them writes. Words matching neither leave the field unchanged.
    if (const std::optional<std::uint8_t> stored = unknownByte(words))
        settings.*Field = *stored;
    for (const Choice& choice : setting.choices)
        if (choice.word == words)
            settings.*Field = choice.stored;
    return true;
}

std::string readCpi(const Setting& setting, const MouseSettings& settings)
{
    const CpiLevel& level = settings.cpiLevels[static_cast<std::size_t>(setting.index)];
    // If either axis is not offered, the whole pair is marked. Both numbers are kept, so
    // unknown-XxY can restore them exactly.
    if (!cpiOffered(level.x) || !cpiOffered(level.y))
        return std::string(kUnknown) + cpiPairText(level.x, level.y);
    return cpiPairText(level.x, level.y);
}

bool writeCpi(const Setting& setting, MouseSettings& settings, const std::string& words, std::string&)
{
    // The pair goes to setCpiLevel as stored, without rounding.
    if (const std::optional<CpiPair> stored = unknownCpi(words)) {
        setCpiLevel(settings, setting.index, stored->x, stored->y);
        return true;
    }
    std::string ignored;
    // The dereference relies on `words` having already passed parseCpiPair in checkValue.
    const CpiPair pair = *parseCpiPair(words, ignored);
    setCpiLevel(settings, setting.index, pair.x, pair.y);
    return true;
}

bool writeMotionSync(const Setting&, MouseSettings& settings, const std::string& words, std::string&)
{
    // A byte that is neither off nor on is no motion sync the rule with 8000 Hz knows of.
    if (const std::optional<std::uint8_t> stored = unknownByte(words)) {
        settings.motionSync = *stored;
        return true;
    }
    // Any word other than "on" turns motion sync off through setMotionSync.
    setMotionSync(settings, words == "on");
    return true;
}

std::string readPollingRate(const Setting&, const MouseSettings& settings)
{
    // pollingHz names the intervals it knows. Any other interval byte reads with the interval
    // prefix.
    if (const std::optional<std::uint32_t> hertz = pollingHz(settings.pollingInterval))
        return std::to_string(*hertz);
    return std::string(kUnknownInterval) + std::to_string(settings.pollingInterval);
}

bool writePollingRate(const Setting&, MouseSettings& settings, const std::string& words, std::string& error)
{
    if (const std::optional<std::uint8_t> interval = unknownByte(words, kUnknownInterval)) {
        settings.pollingInterval = *interval;
        return true;
    }
    // Both dereferences rely on checkValue having accepted the words as one of the offered rates.
    // motion-sync comes earlier in the table, so a motion-sync=off given in the same edit is
    // already written when this test runs.
    const std::uint8_t interval = *pollingIntervalOfHz(*parseUnsigned(words));
    if (!pollingRateOffered(settings, interval)) {
        error = "polling-rate: 8000 Hz is not offered while motion sync is on; add motion-sync=off";
        return false;
    }
    settings.pollingInterval = interval;
    return true;
}

std::string readSpdt(const Setting& setting, const MouseSettings& settings)
{
    // The choice is picked from the slot's filter byte through spdtIndexForFilter, so this reader
    // has no unknown form.
    return std::string(
        setting.choices[static_cast<std::size_t>(spdtIndexForFilter(settings.buttons[setting.index].filter))]
            .word);
}

bool writeSpdt(const Setting& setting, MouseSettings& settings, const std::string& words, std::string&)
{
    std::uint8_t& filter = slotFilter(settings, setting);
    int index = 0;
    // Words that match no choice leave index 0, the OFF entry.
    for (std::size_t i = 0; i < setting.choices.size(); ++i)
        if (setting.choices[i].word == words)
            index = static_cast<int>(i);
    // OFF takes the trackbar's position, which is 8 after an SPDT mode.
    const int position = spdtIndexForFilter(filter) == 0 ? shownFilter(filter) : kFilterFallback;
    // Going from speed or safe to off sets the filter from kFilterFallback. Off to off keeps
    // shownFilter of the current byte.
    filter = *filterForSpdtIndex(index, position);
    return true;
}

std::string spdtNameOf(const Setting& filterSetting)
{
    // Any slot other than LeftSlot is named right-spdt. The name feeds only writeFilter's error
    // messages.
    return filterSetting.index == LeftSlot ? "left-spdt" : "right-spdt";
}

std::string readFilter(const Setting& setting, const MouseSettings& settings)
{
    // While an SPDT mode replaces the filter, the value reads "-". checkValue therefore accepts
    // "-" for filter rows, and writeFilter checks it against the current mode.
    if (!multiclickFilterInUse(settings, setting.index))
        return "-";
    const std::uint8_t filter = settings.buttons[static_cast<std::size_t>(setting.index)].filter;
    return filter > kFilterMax ? odd(filter) : std::to_string(filter);
}

bool writeFilter(const Setting& setting, MouseSettings& settings, const std::string& words,
                 std::string& error)
{
    // left-spdt and right-spdt come before the filters in the table, so inUse already reflects an
    // SPDT mode given in the same edit.
    const bool inUse = multiclickFilterInUse(settings, setting.index);
    if (words == "-") {
        if (inUse) {
            error = std::string(setting.name) + ": '-' only while " + spdtNameOf(setting) +
                    " is speed or safe; give a filter from 0 to 25";
            return false;
        }
        return true;
    }
    if (!inUse) {
        const std::string spdt = spdtNameOf(setting);
        const Setting* spdtSetting = findSetting(spdt);
        // Example: "left-multiclick-filter is not used while left-spdt is speed; add left-spdt=off
        // to set it".
        error = std::string(setting.name) + " is not used while " + spdt + " is " +
                settingText(*spdtSetting, settings) + "; add " + spdt + "=off to set it";
        return false;
    }
    slotFilter(settings, setting) =
        unknownByte(words).value_or(static_cast<std::uint8_t>(parseUnsigned(words).value_or(0)));
    return true;
}

std::string readLeftHanded(const Setting&, const MouseSettings& settings)
{
    // Handedness comes from isLeftHanded, not from a byte of its own. setLeftHanded below carries
    // out the change.
    return isLeftHanded(settings) ? "on" : "off";
}

bool writeLeftHanded(const Setting&, MouseSettings& settings, const std::string& words, std::string&)
{
    setLeftHanded(settings, words == "on");
    return true;
}

std::string readAction(const Setting& setting, const MouseSettings& settings)
{
    return actionText(settings.buttons[static_cast<std::size_t>(setting.index)].action);
}

bool writeAction(const Setting& setting, MouseSettings& settings, const std::string& words,
                 std::string& error)
{
    ButtonAction& slot = settings.buttons[static_cast<std::size_t>(setting.index)].action;
    // std::get relies on parseAction accepting text that checkValue has already parsed without
    // error.
    const ButtonAction action = std::get<ButtonAction>(parseAction(words));
    // A button given the action it already has succeeds before the lock below. So a profile that
    // restates LEFT CLICK for the locked button still applies.
    if (action == slot)
        return true;
    // One of the two main buttons always keeps the primary click: only the configurable one changes.
    if ((setting.index == LeftSlot || setting.index == RightSlot) &&
        setting.index != configurableMainSlot(settings)) {
        error = setting.index == LeftSlot
                    ? "left-button: the left button gives LEFT CLICK unless left-handed mode is on; "
                      "add left-handed=on to give it another action"
                    : "right-button: in left-handed mode the right button gives LEFT CLICK; set "
                      "left-button, or add left-handed=off";
        return false;
    }
    slot = action;
    return true;
}

constexpr Setting switchRow(std::string_view name, std::string_view caption, std::string_view help,
                            SettingReader read, SettingWriter write)
{
    // Switch rows use slot 0 and bounds 0 to 1. The reader and writer pair picks their field.
    return Setting{name, caption, help, {}, ValueType::Switch, kSwitch, {}, 0, 1, 0, read, write};
}

constexpr Setting cpiRow(std::string_view name, std::string_view caption, std::string_view subject, int level)
{
    // checkValue's CPI path does not read these 50 and 26000 bounds; it relies on parseCpi.
    return Setting{name, caption, kCpiHelp, subject, ValueType::Cpi, kCpi,
                   {},   50,      26000,    level,   readCpi,        writeCpi};
}

constexpr Setting spdtRow(std::string_view name, std::string_view caption, std::string_view subject, int slot)
{
    return Setting{name,         caption, kSpdtHelp, subject, ValueType::Word, "off, speed, safe",
                   kSpdtChoices, 0,       2,         slot,    readSpdt,        writeSpdt};
}

constexpr Setting filterRow(std::string_view name, std::string_view caption, std::string_view subject,
                            std::string_view values, int slot)
{
    return Setting{name, caption,    kFilterHelp, subject, ValueType::Number, values,
                   {},   kFilterMin, kFilterMax,  slot,    readFilter,        writeFilter};
}

constexpr Setting buttonRow(std::string_view name, std::string_view caption, std::string_view subject,
                            int slot)
{
    // Wheel rows get the value text without fixed-cpi. checkValue separately refuses a fixed CPI
    // where fixedCpiOffered(slot) is false.
    return Setting{name,
                   caption,
                   kButtonHelp,
                   subject,
                   ValueType::Action,
                   slot == WheelUpSlot || slot == WheelDownSlot ? kWheelAction : kAction,
                   {},
                   0,
                   0,
                   slot,
                   readAction,
                   writeAction};
}

// Row order is the order applyTo writes in and changedSettings reports in. motion-sync precedes
// polling-rate, and the SPDT rows precede the filters, so the rule each writer checks sees the
// earlier values of the same edit.
const auto kSettings = std::to_array<Setting>({
    {"cpi-levels",
     LARK_WORDS("Vocabulary", "CPI Levels"),
     LARK_WORDS("Vocabulary", "How many CPI levels the mouse's CPI button steps through (1 to 4)."),
     {},
     ValueType::Number,
     "1 to 4",
     {},
     1,
     kCpiLevelCount,
     0,
     readNumber<&MouseSettings::cpiLevelCount>,
     writeNumber<&MouseSettings::cpiLevelCount>},
    cpiRow("cpi1", LARK_WORDS("Vocabulary", "CPI 1"), "1", 0),
    cpiRow("cpi2", LARK_WORDS("Vocabulary", "CPI 2"), "2", 1),
    cpiRow("cpi3", LARK_WORDS("Vocabulary", "CPI 3"), "3", 2),
    cpiRow("cpi4", LARK_WORDS("Vocabulary", "CPI 4"), "4", 3),
    {"lift-off-distance",
     LARK_WORDS("Vocabulary", "LOD"),
     LARK_WORDS("Vocabulary",
                "Lift-off distance: how high the mouse can be lifted before it stops tracking (1 or 2 mm). "
                "Lower stops the pointer drifting when you lift and reposition it."),
     {},
     ValueType::Word,
     "1mm, 2mm",
     kLiftOffChoices,
     0,
     1,
     0,
     readChoice<&MouseSettings::liftOffDistance>,
     writeChoice<&MouseSettings::liftOffDistance>},
    switchRow("angle-snapping", LARK_WORDS("Vocabulary", "Angle Snapping"),
              LARK_WORDS(
                  "Vocabulary",
                  "Straightens slightly shaky hand movements into straight lines. Most players leave it off, "
                  "as it also bends small aiming corrections."),
              readSwitch<&MouseSettings::angleSnapping>, writeSwitch<&MouseSettings::angleSnapping>),
    switchRow(
        "ripple-control", LARK_WORDS("Vocabulary", "Ripple Control"),
        LARK_WORDS(
            "Vocabulary",
            "Smooths out pointer jitter at high CPI, at the cost of a tiny delay. Leave it off unless the "
            "pointer shakes at high CPI."),
        readSwitch<&MouseSettings::rippleControl>, writeSwitch<&MouseSettings::rippleControl>),
    switchRow(
        "motion-sync", LARK_WORDS("Vocabulary", "Motion Sync"),
        LARK_WORDS(
            "Vocabulary",
            "Times the sensor's readings to the computer's polling for steadier tracking, with a slight "
            "delay. 8000 Hz is not offered while it is on."),
        readSwitch<&MouseSettings::motionSync>, writeMotionSync),
    {"polling-rate",
     LARK_WORDS("Vocabulary", "Polling Rate"),
     LARK_WORDS("Vocabulary",
                "How many times a second the mouse reports to the computer, in Hz. Higher feels smoother "
                "but costs more CPU; try lower if games stutter."),
     {},
     ValueType::Number,
     "1000, 2000, 4000, 8000 (not 8000 with motion sync)",
     kPollingChoices,
     1000,
     8000,
     0,
     readPollingRate,
     writePollingRate},
    switchRow(
        "slam-click-filter", LARK_WORDS("Vocabulary", "Slamclick Filter"),
        LARK_WORDS(
            "Vocabulary",
            "Ignores the false clicks that can happen when the mouse is slammed down or lifted quickly."),
        readSwitch<&MouseSettings::slamClickFilter>, writeSwitch<&MouseSettings::slamClickFilter>),
    spdtRow("left-spdt", LARK_WORDS("Vocabulary", "Left Button SPDT"),
            LARK_WORDS("Vocabulary", "left button"), LeftSlot),
    spdtRow("right-spdt", LARK_WORDS("Vocabulary", "Right Button SPDT"),
            LARK_WORDS("Vocabulary", "right button"), RightSlot),
    filterRow("left-multiclick-filter", LARK_WORDS("Vocabulary", "Left Button Multiclick Filter"),
              LARK_WORDS("Vocabulary", "left button"), "0 to 25, or - while left-spdt is not off", LeftSlot),
    filterRow("right-multiclick-filter", LARK_WORDS("Vocabulary", "Right Button Multiclick Filter"),
              LARK_WORDS("Vocabulary", "right button"), "0 to 25, or - while right-spdt is not off",
              RightSlot),
    filterRow("middle-multiclick-filter", LARK_WORDS("Vocabulary", "Middle Button Multiclick Filter"),
              LARK_WORDS("Vocabulary", "middle button"), kFilter, MiddleSlot),
    filterRow("forward-multiclick-filter", LARK_WORDS("Vocabulary", "Forward Button Multiclick Filter"),
              LARK_WORDS("Vocabulary", "forward button"), kFilter, ForwardSlot),
    filterRow("back-multiclick-filter", LARK_WORDS("Vocabulary", "Back Button Multiclick Filter"),
              LARK_WORDS("Vocabulary", "back button"), kFilter, BackSlot),
    switchRow(
        "left-handed", LARK_WORDS("Vocabulary", "Left-handed Mode"),
        LARK_WORDS("Vocabulary",
                   "Swaps the two main buttons for left-handed use: the right button clicks, and the left "
                   "button takes the action the right one had."),
        readLeftHanded, writeLeftHanded),
    buttonRow(
        "left-button", LARK_WORDS("Vocabulary", "Left Button"),
        LARK_WORDS("Vocabulary", "the left button (in left-handed mode; otherwise it gives LEFT CLICK)"),
        LeftSlot),
    buttonRow(
        "right-button", LARK_WORDS("Vocabulary", "Right Button"),
        LARK_WORDS("Vocabulary", "the right button (in right-handed mode; otherwise it gives LEFT CLICK)"),
        RightSlot),
    buttonRow("middle-button", LARK_WORDS("Vocabulary", "Middle Button"),
              LARK_WORDS("Vocabulary", "the middle button (pressing the wheel)"), MiddleSlot),
    buttonRow("forward-button", LARK_WORDS("Vocabulary", "Forward Button"),
              LARK_WORDS("Vocabulary", "the forward side button"), ForwardSlot),
    buttonRow("back-button", LARK_WORDS("Vocabulary", "Back Button"),
              LARK_WORDS("Vocabulary", "the back side button"), BackSlot),
    buttonRow("wheel-up", LARK_WORDS("Vocabulary", "Wheel Up"),
              LARK_WORDS("Vocabulary", "scrolling the wheel up"), WheelUpSlot),
    buttonRow("wheel-down", LARK_WORDS("Vocabulary", "Wheel Down"),
              LARK_WORDS("Vocabulary", "scrolling the wheel down"), WheelDownSlot),
});

std::string valueError(const Setting& setting, std::string_view value)
{
    // Example: "angle-snapping: 'yes' is not one of: on, off".
    return std::string(setting.name) + ": '" + std::string(value) +
           "' is not one of: " + std::string(setting.values);
}

// Whether the setting can hold a stored value it has no words for: left-handed mode and the SPDT
// modes are read from values that always have a name, and actions have their raw: form.
bool holdsUnknown(const Setting& setting)
{
    // Rows are recognised by comparing reader function pointers, not by their names.
    return setting.type != ValueType::Action && setting.read != readLeftHanded && setting.read != readSpdt;
}

// Whether a stored byte has words of its own, which are then the only way to give it.
bool storedHasName(const Setting& setting, std::uint8_t stored)
{
    if (setting.read == readPollingRate)
        return pollingHz(stored).has_value();
    if (setting.read == readFilter)
        return stored <= kFilterMax ||
               ((setting.index == LeftSlot || setting.index == RightSlot) && spdtIndexForFilter(stored) != 0);
    switch (setting.type) {
    case ValueType::Switch:
        return stored <= 1;
    case ValueType::Word:
        return choiceOfStored(setting, stored) != nullptr;
    case ValueType::Number:
        // Bytes from min to max are given as plain numbers, so only bytes outside them may use
        // unknown-N.
        return stored >= setting.min && stored <= setting.max;
    case ValueType::Cpi:
    case ValueType::Action:
        break;
    }
    // checkUnknown judges CPI pairs with cpiOffered, and action rows never reach it.
    return true;
}

// "unknown-..." as the setting's reader writes it, for a value that has no other words.
bool checkUnknown(const Setting& setting, std::string_view value, std::string_view folded, std::string& out,
                  std::string& error)
{
    bool named = false;
    // A CPI pair in unknown- form is refused when both halves are offered values, since plain XxY
    // already names it.
    if (setting.type == ValueType::Cpi) {
        const std::optional<CpiPair> pair = unknownCpi(folded);
        if (pair) {
            named = cpiOffered(pair->x) && cpiOffered(pair->y);
            out = std::string(kUnknown) + cpiPairText(pair->x, pair->y);
        }
        if (!pair || named) {
            error = std::string(setting.name) + ": '" + std::string(value) +
                    "' is no value; unknown-XxY stands for stored values off the grid of 50 or outside " +
                    cpiRangeText();
            return false;
        }
        return true;
    }
    // A byte with a name is refused, so each stored byte has one spelling. For the middle filter,
    // unknown-5 is refused in favour of 5.
    const std::string_view prefix = setting.read == readPollingRate ? kUnknownInterval : kUnknown;
    const std::optional<std::uint8_t> stored = unknownByte(folded, prefix);
    if (!stored || storedHasName(setting, *stored)) {
        error = std::string(setting.name) + ": '" + std::string(value) +
                "' is not one of: " + std::string(setting.values) + " (" + std::string(prefix) +
                "N stands for a stored byte N that has no name)";
        return false;
    }
    out = std::string(prefix) + std::to_string(*stored);
    return true;
}

// Checks a value on its own, without the other settings. The canonical words go into `out`.
bool checkValue(const Setting& setting, std::string_view value, std::string& out, std::string& error)
{
    const std::string folded = foldName(value);
    // folded is lower case, so "Unknown-3" reaches checkUnknown too. Rows for which holdsUnknown
    // is false go on to their normal parsing.
    if (holdsUnknown(setting) && folded.starts_with(kUnknown))
        return checkUnknown(setting, value, folded, out, error);
    switch (setting.type) {
    case ValueType::Switch:
        if (folded != "on" && folded != "off") {
            error = valueError(setting, value);
            return false;
        }
        out = folded;
        return true;
    case ValueType::Word:
        // A word must match a choice exactly after folding, so "1MM" is taken as "1mm" but "1 mm"
        // is refused.
        for (const Choice& choice : setting.choices)
            if (choice.word == folded) {
                out = folded;
                return true;
            }
        error = valueError(setting, value);
        return false;
    case ValueType::Cpi: {
        std::string cpiError;
        const std::optional<CpiPair> pair = parseCpiPair(folded, cpiError);
        if (!pair) {
            error = std::string(setting.name) + ": " + cpiError;
            return false;
        }
        // The text is rebuilt from the parsed pair, so "800" becomes "800x800". assign then treats
        // both spellings as one value.
        out = cpiPairText(pair->x, pair->y);
        return true;
    }
    case ValueType::Action: {
        const ActionParse parsed = parseAction(value);
        if (const auto* bad = std::get_if<ActionParseError>(&parsed)) {
            error = std::string(setting.name) + ": " + bad->message;
            return false;
        }
        if (!fixedCpiOffered(setting.index) &&
            std::get<ButtonAction>(parsed).type == static_cast<std::uint8_t>(ActionKind::FixedCpi)) {
            error =
                std::string(setting.name) + ": a fixed CPI is offered for the buttons only, not the wheel";
            return false;
        }
        // Action text keeps its case and is only trimmed. writeAction parses it again.
        out = trim(value);
        return true;
    }
    case ValueType::Number:
        break;
    }

    // A filter that an SPDT mode replaces is written "-".
    if (setting.read == readFilter && folded == "-") {
        out = folded;
        return true;
    }
    std::string_view number = folded;
    // Only rows with choices, here polling-rate, may end in "hz": "2000Hz" folds to "2000hz" and
    // is read as 2000.
    if (!setting.choices.empty() && number.size() > 2 && number.substr(number.size() - 2) == "hz")
        number.remove_suffix(2);
    const std::optional<std::uint32_t> parsed = parseUnsigned(number);
    bool fits = parsed && *parsed >= static_cast<std::uint32_t>(setting.min) &&
                *parsed <= static_cast<std::uint32_t>(setting.max);
    // A number in range must still be a choice word: 3000 lies within 1000..8000 but is refused.
    if (fits && !setting.choices.empty())
        fits = std::any_of(setting.choices.begin(), setting.choices.end(),
                           [&](const Choice& c) { return c.word == std::to_string(*parsed); });
    if (!fits) {
        error = valueError(setting, value);
        return false;
    }
    // Printing the parsed number again drops leading zeros, so "07" becomes "7".
    out = std::to_string(*parsed);
    return true;
}

}  // namespace

std::span<const Setting> allSettings()
{
    // The span views the static table. Setting pointers taken from it stay valid and compare by
    // address, as in applyTo and SettingsEdit.
    return kSettings;
}

const Setting* findSetting(std::string_view name)
{
    // Names are folded before comparing, so " Polling-Rate" finds polling-rate. The table names
    // are already in folded form.
    const std::string folded = foldName(name);
    for (const Setting& setting : kSettings)
        if (setting.name == folded)
            return &setting;
    return nullptr;
}

std::string helpText(const Setting& setting)
{
    std::string text(setting.help);
    // Only the first %1 and the first %2 are replaced. Help without a marker is returned as
    // written.
    if (const std::size_t at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, setting.subject);
    if (const std::size_t at = text.find("%2"); at != std::string::npos)
        text.replace(at, 2, cpiRangeText());
    return text;
}

std::string settingText(const Setting& setting, const MouseSettings& settings)
{
    return setting.read(setting, settings);
}

bool isUnknownValue(std::string_view words)
{
    return foldName(words).starts_with(kUnknown);
}

const Choice* choiceOfStored(const Setting& setting, std::uint8_t stored)
{
    // The first choice that stores the byte wins.
    for (const Choice& choice : setting.choices)
        if (choice.stored == stored)
            return &choice;
    return nullptr;
}

bool SettingsEdit::assign(std::string_view name, std::string_view value, std::string& error)
{
    const Setting* setting = findSetting(name);
    if (!setting) {
        error = "no setting is called '" + std::string(name) + "' (larkctl set --help lists them)";
        return false;
    }
    std::string canonical;
    if (!checkValue(*setting, value, canonical, error))
        return false;
    // Duplicates are compared by canonical text. cpi1=800 and cpi1=800x800 count as one value,
    // while on and off for the same switch are refused.
    auto same =
        std::find_if(values_.begin(), values_.end(), [&](const Value& v) { return v.setting == setting; });
    if (same != values_.end()) {
        if (same->text != canonical) {
            error = std::string(setting->name) + " is given twice, as " + same->text + " and " + canonical;
            return false;
        }
        return true;
    }
    // values_ keeps assignment order. applyTo sorts a list of pointers to the values, not values_
    // itself.
    values_.push_back(Value{setting, canonical});
    return true;
}

const SettingsEdit::Value* SettingsEdit::find(std::string_view name) const
{
    for (const Value& value : values_)
        if (value.setting->name == name)
            return &value;
    return nullptr;
}

bool SettingsEdit::applyTo(MouseSettings& target, std::string& error, std::string* refused) const
{
    // The writers work on a copy, and target changes only at the end, so a refused value leaves it
    // untouched.
    MouseSettings settings = target;
    std::vector<const Value*> ordered;
    for (const Value& value : values_)
        ordered.push_back(&value);
    // Table order, except that left-handed mode goes first: it moves the main buttons' actions and
    // filters, and the values given for those must land where they were given.
    auto rank = [](const Value* value) {
        // assign holds at most one value per setting, so every rank is distinct and std::sort's
        // instability cannot reorder ties.
        return value->setting->write == writeLeftHanded ? -1
                                                        : static_cast<int>(value->setting - kSettings.data());
    };
    std::sort(ordered.begin(), ordered.end(),
              [&](const Value* a, const Value* b) { return rank(a) < rank(b); });

    for (const Value* value : ordered)
        if (!value->setting->write(*value->setting, settings, value->text, error)) {
            if (refused)
                *refused = value->setting->name;
            return false;
        }

    // After all writes, what isLeftHanded reports must still match the left-handed value given. If
    // a later write changed it, the edit is refused, and the message names right-button as the
    // contradicting value.
    if (const Value* handed = find("left-handed");
        handed && (handed->text == "on") != isLeftHanded(settings)) {
        if (refused)
            *refused = handed->setting->name;
        error = "left-handed=" + handed->text +
                " contradicts right-button: in left-handed mode the right button gives LEFT CLICK";
        return false;
    }
    target = settings;
    return true;
}

std::vector<const Setting*> changedSettings(const MouseSettings& before, const MouseSettings& after)
{
    std::vector<const Setting*> changed;
    // Settings are compared by their reader text. A change that reads the same both ways, such as
    // a filter shown as "-", is not listed.
    for (const Setting& setting : kSettings)
        if (settingText(setting, before) != settingText(setting, after))
            changed.push_back(&setting);
    return changed;
}

}  // namespace lark
