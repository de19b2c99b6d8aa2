/*
 * Exercises the larkctl command line end to end through CliRig, which runs the program against a
 * virtual mouse and captures its exit code, stdout, stderr and the frames on the wire.
 * Table-driven suites check each command's output, exit code, single stderr line and count of
 * settings writes and factory resets. HookedMouse subclasses step into sends and reads to inject
 * an outside write, a mouse that vanishes after a write, or a button press during a read.
 * MouseRack and MouseAtNode present several mice or a file-system node. Threaded tests hold an
 * ExchangeLock, raise a Wakeup for Ctrl+C or stop, and feed watch through QueuedHotplug.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#ifdef __linux__
#include <sys/stat.h>
#endif

#include "CliRig.h"
#include "cli/WatchWait.h"
#include "device/OutsideAccess.h"
#include "device/PollableHotplug.h"
#include "device/Protocol.h"
#include "model/Profile.h"
#include "model/Vocabulary.h"
#include "settings/SettingsBlock.h"

using namespace lark;
using namespace lark::test;
using nlohmann::json;

namespace {

// Substring test; most checks match parts of the output because the full text carries column
// padding and other lines.
bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Reads the X CPI of a zero-based level straight from the stored block, so a test can see what
// reached the mouse rather than what larkctl reports.
std::uint16_t storedCpiX(const VirtualMouse& mouse, int level)
{
    const SettingsBlock block = mouse.storedBlock();
    // Each level takes five bytes starting at 0x24: level 0 is at 0x24, level 1 (cpi2) at 0x29.
    const std::size_t at = 0x24 + 5 * static_cast<std::size_t>(level);
    // Little-endian: the factory 400 is stored as 0x90 at `at` and 0x01 at `at + 1`.
    return static_cast<std::uint16_t>(block[at] | (block[at + 1] << 8));
}

// One row of the Commands table, named by `label`, which also becomes the generated test name.
struct CommandCase {
    const char* label;
    std::vector<std::string> arguments;
    // Expected exit code.
    int code;
    std::vector<std::string> out;  // parts of stdout
    std::string err;               // part of stderr; empty: stderr stays empty
    // Compared with rig.writes(), which counts writes to rig.mouse only, as SeveralMice shows when
    // a write to the second mouse leaves it at zero.
    int writes;                    // settings writes on the wire
    // Number of factory-reset commands the mouse received.
    int resets;
};

class Commands : public testing::TestWithParam<CommandCase> {};

// Each row runs on its own fresh rig, so the write and reset counts start from zero.
TEST_P(Commands, OutputExitCodeAndFrames)
{
    CliRig rig;
    const CommandCase& c = GetParam();
    const CliRun run = rig.run(c.arguments);
    // Streaming stderr into the failure message shows why an unexpected exit code came back.
    EXPECT_EQ(run.code, c.code) << run.err;
    for (const std::string& part : c.out)
        EXPECT_TRUE(contains(run.out, part)) << "'" << part << "' missing from:\n" << run.out;
    // An empty `err` cannot go through contains(), which is true for an empty part, so it demands
    // stderr be exactly empty instead.
    if (c.err.empty())
        EXPECT_EQ(run.err, "");
    else
        EXPECT_TRUE(contains(run.err, c.err)) << run.err;
    // Every error is a single line: one newline when an error is expected, none otherwise.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), c.err.empty() ? 0 : 1) << run.err;
    EXPECT_EQ(rig.writes(), c.writes);
    // Resets are counted as frames carrying the factory-reset command, apart from settings writes.
    EXPECT_EQ(CliRig::writesOf(rig.mouse, kCommandFactoryReset), c.resets);
}

// From the rows: 0 for done, 1 for usage errors, 2 when no mouse matches, 5 for refused values. A
// set of several settings is one write; dry runs and unchanged values write nothing. CPI values
// that round into 50..26000 are taken (26010x30 becomes 26000x50) while 26025 is refused, and key
// actions print their modifiers as Shift+Ctrl+A whatever order they were typed in.
INSTANTIATE_TEST_SUITE_P(
    Table, Commands,
    testing::Values(
        CommandCase{"show",
                    {"show"},
                    0,
                    {"firmware                   V1.06\n", "cpi1                       400x400\n",
                     "polling-rate               8000\n", "right-button               RIGHT CLICK\n"},
                    "",
                    0,
                    0},
        CommandCase{"list", {"list"}, 0, {"PATH", "VM0001", "V1.06", "yes"}, "", 0, 0},
        CommandCase{"set",
                    {"set", "cpi1=800", "polling-rate=2000"},
                    0,
                    {"cpi1                       400x400 -> 800x800\n",
                     "polling-rate               8000 -> 2000\n", "Settings applied.\n"},
                    "",
                    1,
                    0},
        CommandCase{"set_dry_run", {"set", "--dry-run", "cpi1=800"}, 0, {"400x400 -> 800x800"}, "", 0, 0},
        CommandCase{"set_same_value",
                    {"set", "cpi1=400", "left-button=LEFT CLICK"},
                    0,
                    {"Nothing to change"},
                    "",
                    0,
                    0},
        CommandCase{"set_action_by_key",
                    {"set", "forward-button=Ctrl+Shift+A"},
                    0,
                    {"FORWARD -> Shift+Ctrl+A"},
                    "",
                    1,
                    0},
        CommandCase{
            "set_cpi_rounding_into_range", {"set", "cpi1=26010x30"}, 0, {"400x400 -> 26000x50"}, "", 1, 0},
        CommandCase{"set_cpi_rounding_out_of_range",
                    {"set", "cpi1=26025"},
                    5,
                    {},
                    "cpi1: CPI 26025 is out of range (50 to 26000)",
                    0,
                    0},
        CommandCase{
            "set_bad_value", {"set", "polling-rate=3000"}, 5, {}, "polling-rate: '3000' is not one of", 0, 0},
        CommandCase{"set_unknown_name", {"set", "dpi=800"}, 5, {}, "no setting is called 'dpi'", 0, 0},
        CommandCase{"set_contradiction",
                    {"set", "motion-sync=on", "polling-rate=8000"},
                    5,
                    {},
                    "add motion-sync=off",
                    0,
                    0},
        CommandCase{"set_not_an_assignment", {"set", "cpi1"}, 1, {}, "'cpi1' is not NAME=VALUE", 0, 0},
        CommandCase{"set_nothing",
                    {"set"},
                    1,
                    {},
                    "set: missing: NAME=VALUE, one or more (larkctl set --help)",
                    0,
                    0},
        CommandCase{"reset", {"reset"}, 0, {"Factory settings restored.\n"}, "", 0, 1},
        CommandCase{"no_command",
                    {},
                    1,
                    {},
                    "give a command: list, show, get, set, export, import, reset, watch",
                    0,
                    0},
        CommandCase{"unknown_command",
                    {"frobnicate"},
                    1,
                    {},
                    "unknown command 'frobnicate'; the commands are list",
                    0,
                    0},
        CommandCase{"unknown_option",
                    {"show", "--frobnicate"},
                    1,
                    {},
                    "show: unknown option '--frobnicate' (larkctl show --help)",
                    0,
                    0},
        CommandCase{"one_argument_too_many",
                    {"export", "a", "b"},
                    1,
                    {},
                    "export: 'b' is more than export takes",
                    0,
                    0},
        CommandCase{"device_without_value",
                    {"show", "--device"},
                    1,
                    {},
                    "--device needs a value (PATH|SERIAL)",
                    0,
                    0},
        CommandCase{
            "import_nothing", {"import"}, 1, {}, "import: missing: profile file, or - for stdin", 0, 0},
        CommandCase{"help", {"--help"}, 0, {"Exit codes: 0 done; 1 usage; 2 no mouse", "import"}, "", 0, 0},
        CommandCase{"set_help_lists_settings",
                    {"set", "--help"},
                    0,
                    {"left-multiclick-filter", "fixed-cpi:800x800"},
                    "",
                    0,
                    0},
        CommandCase{
            "get", {"get", "polling-rate", "cpi1", "left-spdt"}, 0, {"8000\n400x400\noff\n"}, "", 0, 0},
        CommandCase{"get_action", {"get", "right-button"}, 0, {"RIGHT CLICK\n"}, "", 0, 0},
        CommandCase{"get_unknown_name", {"get", "dpi"}, 5, {}, "no setting is called 'dpi'", 0, 0},
        CommandCase{"get_nothing", {"get"}, 1, {}, "get: missing: setting names, one or more", 0, 0},
        CommandCase{"get_help_lists_names", {"get", "--help"}, 0, {"wheel-down", "polling-rate"}, "", 0, 0},
        CommandCase{"version", {"--version"}, 0, {"larkctl " LARK_VERSION "\n"}, "", 0, 0},
        CommandCase{"device_after_command", {"show", "--device", "VM0001"}, 0, {"(serial VM0001)"}, "", 0, 0},
        CommandCase{"device_with_equals", {"get", "--device=VM0001", "cpi1"}, 0, {"400x400\n"}, "", 0, 0},
        CommandCase{"device_between_assignments",
                    {"set", "cpi1=800", "--device", "VM0001", "polling-rate=2000"},
                    0,
                    {"400x400 -> 800x800", "8000 -> 2000"},
                    "",
                    1,
                    0},
        CommandCase{
            "empty_device", {"--device", "", "show"}, 1, {}, "--device: an empty value names no mouse", 0, 0},
        CommandCase{"empty_device_after_command",
                    {"set", "cpi1=800", "--device", ""},
                    1,
                    {},
                    "--device: an empty value names no mouse",
                    0,
                    0},
        CommandCase{"unknown_device_after_command",
                    {"reset", "--device", "VM0009"},
                    2,
                    {},
                    "no Tarrow Lark 8k at 'VM0009'",
                    0,
                    0}),
    [](const auto& info) { return std::string(info.param.label); });

// Parameterized by command name; every command's own help must also list the options that work
// before any command.
class EveryCommandsHelp : public testing::TestWithParam<const char*> {};

TEST_P(EveryCommandsHelp, ShowsTheGlobalOptions)
{
    CliRig rig;
    // A fresh rig per command name, so the frame log checked below holds only this run.
    const CliRun run = rig.run({GetParam(), "--help"});
    EXPECT_EQ(run.code, 0) << run.err;
    for (const char* option : {"--device PATH|SERIAL", "--verbose", "--help"})
        EXPECT_TRUE(contains(run.out, option)) << option << " missing from:\n" << run.out;
    // An empty frame log means help did not even open the mouse; opens are logged as frames of
    // their own.
    EXPECT_TRUE(rig.mouse.frameLog().empty());
}

INSTANTIATE_TEST_SUITE_P(Commands, EveryCommandsHelp,
                         testing::Values("list", "show", "get", "set", "export", "import", "reset", "watch"));

// With no mouse present, list --json still succeeds with an empty list while plain list fails with
// exit 2.
TEST(CommandsWithoutAMouse, ListJsonIsAnEmptyListPlainListFails)
{
    struct Case {
        std::vector<std::string> arguments;
        int code;
        bool errorLine;
    };
    // `errorLine` is whether exactly one line is expected on stderr.
    for (const Case& c : {Case{{"list", "--json"}, 0, false}, Case{{"list"}, 2, true}}) {
        SCOPED_TRACE(c.arguments.back());
        CliRig rig;
        // The mouse is unplugged before the run, so enumeration finds nothing.
        rig.mouse.unplug();
        const CliRun run = rig.run(c.arguments);
        EXPECT_EQ(run.code, c.code);
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), c.errorLine ? 1 : 0) << run.err;
        // Success must be valid JSON at version 1 with an empty `mice` array; failure leaves
        // stdout empty.
        if (c.code == 0) {
            const json listed = json::parse(run.out);
            EXPECT_EQ(listed["version"], 1);
            EXPECT_EQ(listed["mice"], json::array());
        } else {
            EXPECT_EQ(run.out, "");
        }
    }
}

// --verbose is accepted before the command, between the command and its arguments, and after them.
TEST(CommandsOnTheMouse, VerboseLogsTheFramesWhereverItStands)
{
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"--verbose", "get", "cpi1"}, {"get", "--verbose", "cpi1"}, {"get", "cpi1", "--verbose"}}) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        CliRig rig;
        // A fresh rig per placement, so the follow-up run below tests that verbose logging does
        // not outlive the run that asked for it.
        const CliRun run = rig.run(arguments);
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.out, "400x400\n");
        // Verbose frame lines on stderr carry the "lark.device: " prefix and the frame length in
        // brackets.
        EXPECT_TRUE(contains(run.err, "lark.device: ")) << run.err;
        EXPECT_TRUE(contains(run.err, " sent [64] a1 02")) << run.err;      // the version asked
        EXPECT_TRUE(contains(run.err, " received [64] a1 01")) << run.err;  // and told
        // Off again afterwards: the next run says nothing.
        EXPECT_EQ(rig.run({"get", "cpi1"}).err, "");
    }
}

// Checks the stored bytes after set, not just larkctl's report.
TEST(CommandsOnTheMouse, SetWritesTheValueAsThePageWould)
{
    CliRig rig;
    // cpi2 is level index 1; the 824 asked for is expected stored as 800, and left-spdt=safe
    // changes the left slot's filter byte.
    ASSERT_EQ(rig.run({"set", "cpi2=824x1650", "left-spdt=safe"}).code, 0);
    // Level index 1 is cpi2, since storedCpiX counts levels from zero.
    EXPECT_EQ(storedCpiX(rig.mouse, 1), 800);
    const SettingsBlock block = rig.mouse.storedBlock();
    EXPECT_EQ(block[0x23 + 5], 1);  // the level's X/Y-differ flag
    EXPECT_EQ(block[0x3D], 0xF0);   // left slot's filter byte: KV Safe
    // After left-spdt=safe, show is expected to print the left multiclick filter as "-".
    EXPECT_EQ(rig.run({"show"}).out.find("left-multiclick-filter     -\n") != std::string::npos, true);
}

namespace {

// Another program writes the mouse right after larkctl first read it: between larkctl's read
// and its write, where a lost update would happen.
class OutsideWriteAfterFirstRead : public HookedMouse {
public:
    // Wraps the virtual mouse; `change` is what the other program does to the settings.
    OutsideWriteAfterFirstRead(VirtualMouse& mouse, std::function<void(MouseSettings&)> change)
        : HookedMouse(mouse), change_(std::move(change))
    {
    }

protected:
    // Runs after every feature read larkctl makes through this backend.
    void afterGet(const std::uint8_t* data, int result) override
    {
        // Acts only on a read that returned data of the settings report, and only on the first
        // one, so larkctl's later reads see the mouse as left.
        if (result <= 0 || data[0] != kSettingsReportId || done_)
            return;
        done_ = true;
        MouseSettings settings;
        // Decodes what the mouse holds now, applies the outside change, and encodes into a copy of
        // the current stored block before storing it back, as another program's write would land.
        decodeSettings(mouse_.storedBlock(), settings);
        change_(settings);
        SettingsBlock block = mouse_.storedBlock();
        encodeSettings(settings, block);
        mouse_.setStoredBlock(block);
    }

private:
    // The other program's edit, given per case.
    std::function<void(MouseSettings&)> change_;
    // Set by the first settings read; keeps the outside write to a single one.
    bool done_ = false;
};

}  // namespace

// set and import never write over settings they have not seen: what another program wrote
// between larkctl's read and its write stays, and larkctl's own change lands too.
TEST(CommandsOnTheMouse, AnOutsideWriteBetweenReadAndWriteIsNotLost)
{
    // One lost-update scenario: what larkctl runs, its stdin, the outside edit, and the checks on
    // the final stored settings.
    struct Case {
        const char* label;
        std::vector<std::string> arguments;
        std::string input;
        std::function<void(MouseSettings&)> outside;
        std::function<void(const MouseSettings&)> check;
    };
    // Each case has both writers touch different settings, except the last, where their changes
    // conflict.
    const Case cases[] = {
        {"set",
         {"set", "cpi1=1000"},
         "",
         [](MouseSettings& s) { s.pollingInterval = 8; },
         [](const MouseSettings& s) {
             // The outside program's polling interval must survive alongside larkctl's new CPI.
             EXPECT_EQ(s.pollingInterval, 8);
             EXPECT_EQ(s.cpiLevels[0].x, 1000);
         }},
        {"import",
         {"import", "-"},
         R"({"format": "larkctl-profile", "version": 1, "settings": {"angle-snapping": true}})",
         [](MouseSettings& s) { s.rippleControl = 1; },
         [](const MouseSettings& s) {
             // The outside ripple control must survive alongside the imported angle snapping.
             EXPECT_EQ(s.rippleControl, 1);
             EXPECT_EQ(s.angleSnapping, 1);
         }},
        // Motion sync from one writer and 8000 Hz from the other never meet in the mouse.
        {"motion sync over 8000 Hz",
         {"set", "motion-sync=on"},
         "",
         [](MouseSettings& s) { s.pollingInterval = 1; },
         [](const MouseSettings& s) {
             // Motion sync lands while the polling interval stays at 2 (4000 Hz), so the outside
             // 8000 Hz is not combined with it.
             EXPECT_EQ(s.motionSync, 1);
             EXPECT_EQ(s.pollingInterval, 2);
         }},
    };
    // Each case starts a fresh rig.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CliRig rig;
        MouseSettings start;
        decodeSettings(rig.mouse.storedBlock(), start);
        // The factory rate is 8000 Hz, where motion-sync=on is refused as a contradiction;
        // starting at 4000 Hz lets the third case's set pass its checks.
        start.pollingInterval = 2;  // 4000 Hz
        SettingsBlock block = rig.mouse.storedBlock();
        encodeSettings(start, block);
        rig.mouse.setStoredBlock(block);
        // The hook wraps this rig's mouse; passing it to run() makes larkctl talk through it.
        OutsideWriteAfterFirstRead backend(rig.mouse, c.outside);
        // run() takes the arguments, the text given on stdin and the backend to use.
        const CliRun run = rig.run(c.arguments, c.input, &backend);
        ASSERT_EQ(run.code, 0) << run.err;
        MouseSettings held;
        decodeSettings(rig.mouse.storedBlock(), held);
        c.check(held);
    }
}

// JSON output of show and list carries a version number and typed values: numbers, booleans and
// nested CPI objects.
TEST(CommandsOnTheMouse, JsonShowAndListAreVersionedAndTyped)
{
    CliRig rig;
    const CliRun show = rig.run({"show", "--json"});
    ASSERT_EQ(show.code, 0) << show.err;
    const json shown = json::parse(show.out);
    EXPECT_EQ(shown["version"], 1);
    EXPECT_EQ(shown["firmware"], "V1.06");
    EXPECT_EQ(shown["device"]["serial"], "VM0001");
    EXPECT_EQ(shown["settings"]["polling-rate"], 8000);
    EXPECT_EQ(shown["settings"]["slam-click-filter"], true);
    EXPECT_EQ(shown["settings"]["cpi3"]["y"], 1600);

    const CliRun list = rig.run({"list", "--json"});
    ASSERT_EQ(list.code, 0) << list.err;
    const json listed = json::parse(list.out);
    EXPECT_EQ(listed["version"], 1);
    // The rig has one mouse, so list reports exactly one entry.
    ASSERT_EQ(listed["mice"].size(), 1u);
    EXPECT_EQ(listed["mice"][0]["serial"], "VM0001");
    EXPECT_EQ(listed["mice"][0]["access"], true);
}

// What a mouse that cannot be opened asks the user to do on this platform.
#ifdef _WIN32
const std::string kPermissionFix = "another program holds it";
#else
const std::string kPermissionFix = "install the udev rule 70-lark-config.rules";
#endif

// A table row whose `fault` is applied to the mouse before larkctl runs.
struct FailureCase {
    const char* label;
    std::function<void(VirtualMouse&)> fault;
    std::vector<std::string> arguments;
    int code;
    std::string err;
};

class Failures : public testing::TestWithParam<FailureCase> {};

// Every failure must give its exit code, a message on exactly one stderr line, and no writes.
TEST_P(Failures, ExitWithTheirCodeAndOneLine)
{
    CliRig rig;
    GetParam().fault(rig.mouse);
    const CliRun run = rig.run(GetParam().arguments);
    EXPECT_EQ(run.code, GetParam().code) << run.err;
    EXPECT_TRUE(contains(run.err, GetParam().err)) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(rig.writes(), 0);
}

// Codes from the rows: 2 when no mouse is found or none sits at the named path, 3 when opening is
// denied, 4 when the mouse does not send its settings.
INSTANTIATE_TEST_SUITE_P(
    Table, Failures,
    testing::Values(
        FailureCase{
            "no_mouse_show", [](VirtualMouse& m) { m.unplug(); }, {"show"}, 2, "no Tarrow Lark 8k found"},
        FailureCase{
            "no_mouse_set", [](VirtualMouse& m) { m.unplug(); }, {"set", "cpi1=800"}, 2, "plug it in"},
        FailureCase{
            "no_mouse_list", [](VirtualMouse& m) { m.unplug(); }, {"list"}, 2, "no Tarrow Lark 8k found"},
        FailureCase{"permission",
                    [](VirtualMouse& m) {
                        // Every open fails with permission denied, for as long as the rig lives.
                        m.fail(VirtualMouse::Call::Open, HidError::PermissionDenied, VirtualMouse::kForever);
                    },
                    {"show"},
                    3,
                    kPermissionFix},
        FailureCase{
            "settings_not_read",
            [](VirtualMouse& m) { m.fail(VirtualMouse::Call::Get, HidError::Other, VirtualMouse::kForever); },
            {"export"},
            4,
            "did not send its settings"},
        FailureCase{"unknown_device",
                    [](VirtualMouse&) {},
                    {"--device", "/dev/hidraw9", "show"},
                    2,
                    "no Tarrow Lark 8k at '/dev/hidraw9'"}),
    [](const auto& info) { return std::string(info.param.label); });

// A status answer of "not done" after a write or reset is a failure with exit 4, a single error
// line, nothing on stdout and no write announced.
TEST(CommandsOnTheMouse, RefusedWriteAndUnconfirmedResetAreFailures)
{
    struct Case {
        const char* label;
        std::uint8_t command;  // from this command on, every status answer says "not done"
        std::vector<std::string> arguments;
        std::string err;
        // How many times the command is expected on the wire: the refused write is tried three
        // times, the reset once.
        int attempts;
    };
    const Case cases[] = {
        {"write refused", kCommandWriteSettings, {"set", "cpi1=800"}, "did not accept the settings", 3},
        {"reset unconfirmed", kCommandFactoryReset, {"reset"}, "did not confirm the factory reset", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CliRig rig;
        // From c.command on, this wrapper makes every status answer say "not done".
        NotDoneAfter refusing(rig.mouse, c.command);
        const CliRun run = rig.run(c.arguments, "", &refusing);
        EXPECT_EQ(run.code, 4);
        EXPECT_TRUE(contains(run.err, c.err)) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(run.out, "");
        // Counts how many frames of the command reached the mouse.
        EXPECT_EQ(CliRig::writesOf(rig.mouse, c.command), c.attempts);
        // The announcement file exists only after accepted writes, so a refused write or
        // unconfirmed reset must not create it.
        EXPECT_FALSE(std::filesystem::exists(writeAnnouncementPath(rig.runtime.path())));
    }
}

// The mouse gone between a write and its answer (unplugged, or replugged at once).
class GoneAfterTheWrite : public HookedMouse {
public:
    // `replug` picks whether the mouse returns at once or stays away.
    GoneAfterTheWrite(VirtualMouse& mouse, bool replug) : HookedMouse(mouse), replug_(replug) {}

protected:
    // Once: the first write's answer is the one that never comes.
    void beforeSend(const std::uint8_t* data, std::size_t length) override
    {
        // Arms on a sent frame whose command byte, after the report id, is a settings write;
        // `length > 1` keeps data[1] in bounds, and `gone_` keeps it from arming again after the
        // first disappearance.
        armed_ = armed_ || (!gone_ && length > 1 && data[1] == kCommandWriteSettings);
    }
    // The read that follows an armed write is where the mouse disappears.
    void beforeGet() override
    {
        // std::exchange disarms it, so only the first read after the write is disturbed.
        if (!std::exchange(armed_, false))
            return;
        // Marks the disappearance as done, so larkctl's later writes and reads go through.
        gone_ = true;
        // Unplugging before the read means larkctl never receives the answer to its write.
        mouse_.unplug();
        if (replug_)
            mouse_.plug();
    }

private:
    // Whether the mouse comes back straight after it is unplugged.
    bool replug_;
    // Set by a settings write, cleared by the next read.
    bool armed_ = false;
    // Set once the mouse has gone, so the disappearance happens at most once.
    bool gone_ = false;
};

// A write whose answer never came is not told as refused: the mouse, read back once it is there
// again, tells; without it, larkctl says that nobody knows.
TEST(CommandsOnTheMouse, AWriteWhoseMouseWentAwayIsToldAsItIs)
{
    // One outcome: replugged, larkctl can read the mouse back and reports success; unplugged, it
    // reports that the outcome is not known.
    struct Case {
        const char* label;
        bool replug;
        int code;
        std::string text;  // on stdout for success, else on stderr
    };
    // Exit 0 with "Settings applied." when the mouse returns, exit 4 with the unknown-outcome
    // message when it does not.
    for (const Case& c : {Case{"replugged", true, 0, "Settings applied."},
                          Case{"unplugged", false, 4, "whether it holds them is not known"}}) {
        SCOPED_TRACE(c.label);
        CliRig rig;
        GoneAfterTheWrite gone(rig.mouse, c.replug);
        // ripple-control=on differs from the factory value, so a settings write is sent.
        const CliRun run = rig.run({"set", "ripple-control=on"}, "", &gone);
        EXPECT_EQ(run.code, c.code) << run.err;
        EXPECT_TRUE(contains(c.code == 0 ? run.out : run.err, c.text)) << run.out << run.err;
        MouseSettings held;
        decodeSettings(rig.mouse.storedBlock(), held);
        EXPECT_EQ(held.rippleControl, 1);  // the mouse stored it before it went
    }
}

// list's table keeps its columns whatever their texts: a serial number beyond ASCII, a firmware
// named with its raw version.
TEST(CommandsOnTheMouse, ListColumnsLineUp)
{
    // The columns are checked in characters, not bytes, with a multibyte serial number and a
    // firmware string longer than the usual form.
    CliRig rig;
    // "ä" and "Ω" each take two bytes in UTF-8, so byte and character counts differ for this
    // serial.
    rig.mouse.setSerialNumber("Lärk-Ω 7");
    // Firmware 0x010A is expected in the row as "V0.10 (0x010a)".
    rig.mouse.setFirmwareVersion(0x010A);
    const CliRun list = rig.run({"list"});
    ASSERT_EQ(list.code, 0) << list.err;
    std::istringstream lines(list.out);
    std::string header, row;
    std::getline(lines, header);
    std::getline(lines, row);
    // Where `part` begins, in characters.
    auto column = [](const std::string& line, const std::string& part) {
        // Everything before `part`; if `part` is absent, find() gives npos and the whole line is
        // taken.
        const std::string before = line.substr(0, line.find(part));
        // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), giving characters:
        // "Lärk" is five bytes but four characters.
        return std::count_if(before.begin(), before.end(),
                             [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    };
    // The serial must begin at the same character position as its header, and likewise for the
    // firmware and access columns.
    EXPECT_EQ(column(header, "SERIAL"), column(row, "Lärk-Ω 7")) << list.out;
    EXPECT_EQ(column(header, "FIRMWARE"), column(row, "V0.10 (0x010a)")) << list.out;
    EXPECT_EQ(column(header, "ACCESS"), column(row, "yes")) << list.out;
}

// ---- several mice ----

class SeveralMice : public testing::Test {
protected:
    // Members initialize in declaration order, so `rig` exists before `second` takes its sleeper's
    // clock and before `rack` takes both mice; `rack` lists rig.mouse at index 0 and `second` at
    // index 1.
    SeveralMice() : second(rig.sleeper.clock()), rack({&rig.mouse, &second})
    {
        // A second serial number, so the two mice can be told apart by serial.
        second.setSerialNumber("VM0002");
    }

    // Holds the first mouse and the runtime directory.
    CliRig rig;
    // The second mouse, on the same clock as the first.
    VirtualMouse second;
    // Presents both mice as one backend; tests pass it to run().
    MouseRack rack;
};

// With two mice and no --device, set and reset stop with exit 1 and name both mice.
TEST_F(SeveralMice, WritingCommandsRefuseWithoutDeviceAndListThem)
{
    for (const auto& arguments : std::vector<std::vector<std::string>>{{"set", "cpi1=800"}, {"reset"}}) {
        const CliRun run = rig.run(arguments, "", &rack);
        EXPECT_EQ(run.code, 1);
        EXPECT_TRUE(contains(run.err, "2 mice found")) << run.err;
        EXPECT_TRUE(contains(run.err, "(VM0001)") && contains(run.err, "(VM0002)")) << run.err;
    }
    // An import fed with an export's output is refused the same way.
    const CliRun import = rig.run({"import", "-"}, rig.run({"export"}, "", &rack).out, &rack);
    EXPECT_EQ(import.code, 1) << import.err;
    // Not a single frame of any command reached the second mouse.
    EXPECT_EQ(CliRig::commandsSent(second).size(), 0u);
    EXPECT_EQ(rig.writes(), 0);
}

// --device picks a mouse by serial number or by path, and only that mouse changes.
TEST_F(SeveralMice, DeviceChoosesByPathOrSerial)
{
    EXPECT_EQ(rig.run({"--device", "VM0002", "set", "cpi1=800"}, "", &rack).code, 0);
    EXPECT_EQ(storedCpiX(second, 0), 800);
    EXPECT_EQ(storedCpiX(rig.mouse, 0), 400);
    // rig.writes() counts writes to the first mouse only, which this write did not touch.
    EXPECT_EQ(rig.writes(), 0);

    // The first mouse's configuration interface, under the rack's prefix for index 0.
    const std::string firstPath =
        MouseRack::prefix(0) + VirtualMouse::pathOf(VirtualMouse::Collection::Config);
    EXPECT_EQ(rig.run({"--device", firstPath, "set", "cpi1=1600"}, "", &rack).code, 0);
    EXPECT_EQ(storedCpiX(rig.mouse, 0), 1600);
    EXPECT_EQ(storedCpiX(second, 0), 800);

    const CliRun list = rig.run({"list"}, "", &rack);
    EXPECT_EQ(list.code, 0);
    EXPECT_TRUE(contains(list.out, "VM0001") && contains(list.out, "VM0002")) << list.out;
}

// Export from one mouse and import onto the other leaves both stored blocks identical, with
// --device placed after or before the command.
TEST_F(SeveralMice, CloneOneMouseOntoTheOther)
{
    struct Case {
        const char* label;
        std::vector<std::string> exportArguments;
        std::vector<std::string> importArguments;
    };
    // The README's recipe names the mouse after the command.
    const Case cases[] = {
        {"device after the command",
         {"export", "--device", "VM0001", "-"},
         {"import", "--device", "VM0002", "-"}},
        {"device before the command",
         {"--device", "VM0001", "export", "-"},
         {"--device", "VM0002", "import", "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts the second mouse from its factory block.
        second.restoreFactoryBlock();
        // Changes the first mouse away from factory, so the clone has something to carry.
        const CliRun set =
            rig.run({"--device", "VM0001", "set", "cpi3=850x1600", "middle-button=Ctrl+C", "left-handed=on"},
                    "", &rack);
        ASSERT_EQ(set.code, 0) << set.err;
        // Confirms the blocks differ beforehand, so the equality after import shows the import did
        // it.
        ASSERT_NE(second.storedBlock(), rig.mouse.storedBlock());
        const CliRun exported = rig.run(c.exportArguments, "", &rack);
        ASSERT_EQ(exported.code, 0) << exported.err;
        // The export's stdout is given to import on stdin.
        const CliRun imported = rig.run(c.importArguments, exported.out, &rack);
        ASSERT_EQ(imported.code, 0) << imported.err;
        EXPECT_EQ(second.storedBlock(), rig.mouse.storedBlock());
        // Restores the first mouse, so the next case starts with both at factory.
        rig.mouse.restoreFactoryBlock();
    }
}

// Two mice that present one serial number (clones do): a path still names exactly one of them,
// the shared number names neither.
class MiceSharingASerial : public SeveralMice {
protected:
    // Gives the second mouse the first mouse's serial, VM0001.
    MiceSharingASerial() { second.setSerialNumber("VM0001"); }

    // Path of a mouse's configuration interface by its index in the rack.
    static std::string configPath(std::size_t mouse)
    {
        return MouseRack::prefix(mouse) + VirtualMouse::pathOf(VirtualMouse::Collection::Config);
    }
};

// Cases run in order on one rig, so the expected CPI values carry from one case to the next.
TEST_F(MiceSharingASerial, APathChoosesOneTheSerialIsRefusedWithBothPaths)
{
    struct Case {
        const char* label;
        std::vector<std::string> arguments;
        int code;
        // Expected X CPI of level 1 of each mouse afterwards.
        std::uint16_t firstCpi;  // CPI level 1 of each mouse afterwards
        std::uint16_t secondCpi;
    };
    // After the first two cases the mice hold 800 and 1600; the last two are refused with exit 1
    // and leave both values as they are.
    const Case cases[] = {
        {"first by path", {"set", "--device", configPath(0), "cpi1=800"}, 0, 800, 400},
        {"second by path", {"--device", configPath(1), "set", "cpi1=1600"}, 0, 800, 1600},
        {"the shared serial", {"set", "--device", "VM0001", "cpi1=3200"}, 1, 800, 1600},
        {"no device", {"set", "cpi1=3200"}, 1, 800, 1600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const CliRun run = rig.run(c.arguments, "", &rack);
        EXPECT_EQ(run.code, c.code) << run.err;
        // A refusal must list both paths, so the user can choose by path.
        if (c.code != 0) {
            EXPECT_TRUE(contains(run.err, configPath(0)) && contains(run.err, configPath(1))) << run.err;
        }
        EXPECT_EQ(storedCpiX(rig.mouse, 0), c.firstCpi);
        EXPECT_EQ(storedCpiX(second, 0), c.secondCpi);
    }
    // Reading by path reads that mouse, not the first one with the number.
    const CliRun get = rig.run({"get", "cpi1", "--device", configPath(1)}, "", &rack);
    EXPECT_EQ(get.code, 0) << get.err;
    EXPECT_EQ(get.out, "1600x1600\n");
}

// When the second mouse's serial number is the same text as the first mouse's path, --device with
// that text goes to the first mouse, by path.
TEST_F(SeveralMice, APathWinsOverASerialThatReadsTheSame)
{
    // The second mouse's serial number is the first mouse's path.
    const std::string firstPath =
        MouseRack::prefix(0) + VirtualMouse::pathOf(VirtualMouse::Collection::Config);
    second.setSerialNumber(firstPath);
    const CliRun run = rig.run({"set", "--device", firstPath, "cpi1=800"}, "", &rack);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(storedCpiX(rig.mouse, 0), 800);
    // The second mouse stays at its factory 400.
    EXPECT_EQ(storedCpiX(second, 0), 400);
}

namespace {

// The virtual mouse with its configuration interface at a node of the file system.
class MouseAtNode : public HidBackend {
public:
    // Holds a reference to the mouse, which must outlive this backend.
    MouseAtNode(VirtualMouse& mouse, std::string node) : mouse_(mouse), node_(std::move(node)) {}

    // Lists the mouse's interfaces with the configuration interface's path replaced by the node's
    // path.
    std::vector<HidInterfaceInfo> enumerate(std::uint16_t vendorId, std::uint16_t productId) override
    {
        std::vector<HidInterfaceInfo> interfaces = mouse_.enumerate(vendorId, productId);
        for (HidInterfaceInfo& info : interfaces)
            if (info.path == configPath())
                info.path = node_;
        return interfaces;
    }
    // Maps the node's path back to the configuration path before opening; any other path goes to
    // the mouse as it is.
    std::unique_ptr<HidDevice> open(const std::string& path) override
    {
        return mouse_.open(path == node_ ? configPath() : path);
    }
    // Forwarded, so larkctl sees the mouse's own open errors.
    HidError lastOpenError() const override { return mouse_.lastOpenError(); }

private:
    // The path the virtual mouse gives its configuration interface.
    static std::string configPath() { return VirtualMouse::pathOf(VirtualMouse::Collection::Config); }

    VirtualMouse& mouse_;
    // The file-system path that stands for the configuration interface.
    std::string node_;
};

}  // namespace

// A path names the node however it is written; a serial number is compared as written.
TEST(CommandsOnTheMouse, DeviceNamesTheNodeHoweverItsPathIsWritten)
{
    // Paths are expected to match the node however they are spelled, while serial numbers must
    // match exactly.
    CliRig rig;
    const TempDir dir;
    // A real file at dev/hidraw1, so the path spellings below name a node that exists in the file
    // system.
    std::filesystem::create_directory(dir.path() + "/dev");
    std::ofstream(dir.path() + "/dev/hidraw1").put('\n');
    // Enumeration through this backend reports the configuration interface at that file's path.
    MouseAtNode backend(rig.mouse, dir.path() + "/dev/hidraw1");
    struct Case {
        std::string device;
        int code;
    };
    // The temporary directory's own name, used below to go up one level and come back down.
    const std::string dirName = std::filesystem::path(dir.path()).filename().string();
    // Spellings with "..", ".", doubled slashes or a walk through the parent reach the node and
    // give exit 0; a missing node or the directory give exit 2; "./VM0001" and "vm0001" are not
    // the serial, so they give exit 2 too.
    std::vector<Case> cases = {
        {dir.path() + "/dev/hidraw1", 0},
        {dir.path() + "/dev/../dev/hidraw1", 0},
        {dir.path() + "/../" + dirName + "/dev/hidraw1", 0},
        {dir.path() + "/dev/./hidraw1", 0},
        {dir.path() + "//dev//hidraw1", 0},
        {dir.path() + "/dev/hidraw2", 2},
        {dir.path() + "/dev", 2},
        {"VM0001", 0},
        {"./VM0001", 2},
        {"vm0001", 2},
    };
    // A link to the node, where the system lets a test make one (Windows may not).
    std::error_code linkError;
    // A relative link target is resolved against the link's own directory, so "dev/hidraw1"
    // reaches the node from dir/lark.
    std::filesystem::create_symlink("dev/hidraw1", dir.path() + "/lark", linkError);
    // Where the link could not be made, the case is left out.
    if (!linkError)
        cases.push_back({dir.path() + "/lark", 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        const CliRun run = rig.run({"get", "cpi1", "--device", c.device}, "", &backend);
        EXPECT_EQ(run.code, c.code) << run.err;
        // A failed run prints nothing on stdout.
        EXPECT_EQ(run.out, c.code == 0 ? "400x400\n" : "");
    }
}

// ---- profiles ----

// A mouse may hold values that no page or command offers: a backup of it restores them as they
// were, on the mouse itself or on another one.
TEST(Profiles, StoredValuesWithoutANameAreExportedAsUnknownAndRestoredExactly)
{
    // Each case stores a value that has no name and checks how export writes it.
    struct Case {
        const char* label;
        std::function<void(MouseSettings&)> odd;
        const char* exported;  // part of the exported profile
    };
    // Unnamed values are expected as "unknown-N" strings, with "unknown-interval-N" for the
    // polling interval and "unknown-XxY" for a CPI level.
    const std::vector<Case> cases = {
        {"switch", [](MouseSettings& s) { s.angleSnapping = 2; }, "\"angle-snapping\": \"unknown-2\""},
        {"motion sync at 8000 Hz",
         [](MouseSettings& s) {
             s.motionSync = 191;
             s.pollingInterval = 1;
         },
         "\"motion-sync\": \"unknown-191\""},
        {"polling interval", [](MouseSettings& s) { s.pollingInterval = 3; },
         "\"polling-rate\": \"unknown-interval-3\""},
        {"lift-off distance", [](MouseSettings& s) { s.liftOffDistance = 9; },
         "\"lift-off-distance\": \"unknown-9\""},
        {"level count", [](MouseSettings& s) { s.cpiLevelCount = 0; }, "\"cpi-levels\": \"unknown-0\""},
        {"filter", [](MouseSettings& s) { s.buttons[MiddleSlot].filter = 30; },
         "\"middle-multiclick-filter\": \"unknown-30\""},
        {"cpi",
         [](MouseSettings& s) {
             s.cpiLevels[1] = CpiLevel{1, 1234, 30000};
         },
         "\"cpi2\": \"unknown-1234x30000\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Defaults first, then one odd value, so each case differs in a single setting.
        MouseSettings odd;
        setDefaults(odd);
        c.odd(odd);
        // Value-initialized, so the block starts all zero before encoding.
        SettingsBlock block{};
        encodeSettings(odd, block);
        CliRig source;
        // The odd block goes onto the source mouse as it stands.
        source.mouse.setStoredBlock(block);
        const CliRun exported = source.run({"export"});
        ASSERT_EQ(exported.code, 0) << exported.err;
        EXPECT_TRUE(contains(exported.out, c.exported)) << exported.out;

        // A fresh rig, standing for another mouse; the import must reproduce the source block byte
        // for byte.
        CliRig fresh;
        const CliRun imported = fresh.run({"import", "-"}, exported.out);
        EXPECT_EQ(imported.code, 0) << imported.err;
        EXPECT_EQ(fresh.mouse.storedBlock(), block);
    }
}

// Opaque bytes and unusual button actions and filters must survive a round trip through a profile
// file, written with one settings write.
TEST(Profiles, ExportedBlockOfAnEditedMouseRestoresByteForByte)
{
    CliRig source;
    MouseSettings s;
    setDefaults(s);
    // The opaque fields have no setting names; only the profile's opaque section can carry them.
    s.opaqueAt00 = 0x33;
    s.opaqueAt07 = 0x44;
    s.opaqueAt08 = 0x55;
    s.opaque0F[19] = 0x99;
    s.buttons[SixthSlot].action = ButtonAction{32, 0xE2, 0, 0};
    s.buttons[WheelUpSlot].filter = 3;
    s.buttons[ForwardSlot].action = ButtonAction{12, 0, 900, 26000};
    // Zero-initialized, then encoded from the edited settings.
    SettingsBlock block{};
    encodeSettings(s, block);
    source.mouse.setStoredBlock(block);

    // The profile goes to a file in the rig's runtime directory; the fresh rig imports it by that
    // path.
    const std::string path = source.runtime.path() + "/profile.json";
    ASSERT_EQ(source.run({"export", path}).code, 0);

    CliRig fresh;
    const CliRun imported = fresh.run({"import", path});
    ASSERT_EQ(imported.code, 0) << imported.err;
    EXPECT_TRUE(contains(imported.out, "Profile applied.")) << imported.out;
    EXPECT_EQ(fresh.mouse.storedBlock(), block);
    // The whole profile is applied in one settings write.
    EXPECT_EQ(fresh.writes(), 1);
}

// Every value show prints, fed back to set, must parse and equal what the mouse holds, so set
// finds nothing to change.
TEST(Profiles, ShowThenSetEveryPrintedValueChangesNothing)
{
    CliRig rig;
    // Non-default values first, so the round trip covers CPI with differing X and Y, key actions
    // and a fixed-CPI button.
    ASSERT_EQ(rig.run({"set", "cpi2=800x1650", "left-spdt=speed", "wheel-up=VOLUME UP",
                       "back-button=fixed-cpi:1200", "motion-sync=on", "forward-button=Ctrl+Alt+Del",
                       "cpi-levels=3"})
                  .code,
              0);
    const CliRun show = rig.run({"show"});
    ASSERT_EQ(show.code, 0);
    std::vector<std::string> arguments{"set"};
    std::istringstream lines(show.out);
    std::string line;
    int settings = 0;
    while (std::getline(lines, line)) {
        // The name ends at the first double space and the value starts at the first non-space
        // after it: "polling-rate               8000" becomes "polling-rate=8000".
        const std::size_t gap = line.find("  ");
        const std::string name = line.substr(0, gap);
        // Only lines whose name is a setting become arguments.
        if (!findSetting(name))
            continue;  // device and firmware lines
        const std::size_t value = line.find_first_not_of(' ', gap);
        arguments.push_back(name + "=" + line.substr(value));
        ++settings;
    }
    // Show must print every setting, each exactly once.
    EXPECT_EQ(settings, static_cast<int>(allSettings().size()));
    // The writes before the round trip, so any write it adds is visible.
    const int writesBefore = rig.writes();
    const CliRun set = rig.run(arguments);
    EXPECT_EQ(set.code, 0) << set.err;
    EXPECT_TRUE(contains(set.out, "Nothing to change")) << set.out;
    EXPECT_EQ(rig.writes(), writesBefore);
}

// A profile that import must refuse, and where it comes from.
struct BadInput {
    const char* label;
    std::string content;  // written to a file, given on stdin, or the path to import (Path)
    // File writes `content` to bad.json; Stdin gives it on stdin; Missing names a file that does
    // not exist; Directory passes the runtime directory; Path passes `content` itself as the path.
    enum Source { File, Stdin, Missing, Directory, Path } source;
    std::string err;
};

class BadImports : public testing::TestWithParam<BadInput> {};

// Every bad profile is refused with exit 5 and one stderr line before a single frame, open
// included, reaches the mouse.
TEST_P(BadImports, AreRefusedBeforeAnyFrame)
{
    CliRig rig;
    const BadInput& c = GetParam();
    // "-" reads stdin, the default for Stdin cases.
    std::string argument = "-";
    if (c.source == BadInput::File) {
        argument = rig.runtime.path() + "/bad.json";
        std::ofstream(argument) << c.content;
    } else if (c.source == BadInput::Missing) {
        argument = rig.runtime.path() + "/nowhere.json";
    } else if (c.source == BadInput::Directory) {
        argument = rig.runtime.path();
    } else if (c.source == BadInput::Path) {
        argument = c.content;
    }
    // stdin gets content only for Stdin cases; the others get nothing.
    const CliRun run = rig.run({"import", argument}, c.source == BadInput::Stdin ? c.content : "");
    EXPECT_EQ(run.code, 5) << run.err;
    EXPECT_TRUE(contains(run.err, c.err)) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_TRUE(rig.mouse.frameLog().empty()) << "the mouse was touched";
}

// A minimal valid profile, which the truncation and size-limit cases start from.
const std::string kGood =
    R"({"format": "larkctl-profile", "version": 1, "settings": {"cpi1": {"x": 800, "y": 800}}})";

// `rest` goes after the version and before the closing brace, so it starts with a comma: ",
// \"extra\": true" gives {"format": "larkctl-profile", "version": 1, "extra": true}.
std::string profileWith(const std::string& rest)
{
    return R"({"format": "larkctl-profile", "version": 1)" + rest + "}";
}

// The table of refused inputs; the endless-device case is added only off Windows.
std::vector<BadInput> badInputs()
{
    std::vector<BadInput> cases{
        BadInput{"empty_stdin", "", BadInput::Stdin, "stdin: the profile is empty"},
        BadInput{"malformed", "{\"format\": ", BadInput::File, "bad.json:1: malformed JSON"},
        BadInput{"truncated", kGood.substr(0, kGood.size() - 3), BadInput::Stdin, "malformed JSON"},
        BadInput{"wrong_type",
                 R"({"format": "larkctl-profile", "version": 1, "settings": {"angle-snapping": "on"}})",
                 BadInput::Stdin, "settings.angle-snapping: expected true or false"},
        BadInput{"out_of_range",
                 "{\"format\": \"larkctl-profile\",\n \"version\": 1,\n \"settings\": {\"cpi1\": {\"x\": "
                 "30000, \"y\": 800}}}",
                 BadInput::File, "bad.json:3: settings.cpi1: CPI 30000 is out of range"},
        BadInput{"unknown_value",
                 R"({"format": "larkctl-profile", "version": 1, "settings": {"left-spdt": "fast"}})",
                 BadInput::Stdin, "settings.left-spdt"},
        BadInput{"unknown_name", R"({"format": "larkctl-profile", "version": 1, "settings": {"dpi": 800}})",
                 BadInput::Stdin, "settings.dpi: unknown setting"},
        BadInput{"newer_format", R"({"format": "larkctl-profile", "version": 7})", BadInput::Stdin,
                 "newer than this larkctl reads"},
        BadInput{"missing_file", "", BadInput::Missing, "cannot read"},
        BadInput{"directory", "", BadInput::Directory, "is a directory"},
        // Numbers beyond any range, where the parser gives up rather than the checks.
        BadInput{"number_overflow", profileWith(",\n \"settings\": {\"polling-rate\": 1e400}"),
                 BadInput::Stdin, "stdin:2: settings.polling-rate: a number out of any range"},
        BadInput{"number_overflow_on_top", R"({"format": "larkctl-profile", "version": -1e999})",
                 BadInput::File, "bad.json:1: version: a number out of any range"},
        BadInput{"two_to_the_64", profileWith(R"(, "settings": {"polling-rate": 18446744073709551616})"),
                 BadInput::Stdin, "settings.polling-rate: expected a whole number"},
        BadInput{"negative", profileWith(R"(, "settings": {"middle-multiclick-filter": -3})"),
                 BadInput::Stdin, "settings.middle-multiclick-filter"},
        BadInput{"fraction", profileWith(R"(, "settings": {"cpi-levels": 2.5})"), BadInput::Stdin,
                 "settings.cpi-levels: expected a whole number"},
        // A name twice: no silent "last one wins".
        BadInput{"setting_twice",
                 profileWith(",\n \"settings\": {\n  \"cpi-levels\": 2,\n  \"cpi-levels\": 3}"),
                 BadInput::File, "bad.json:4: settings.cpi-levels: given twice"},
        BadInput{"field_twice", profileWith(",\n \"version\": 1"), BadInput::Stdin,
                 "stdin:2: version: given twice"},
        BadInput{"opaque_twice", profileWith(R"(, "opaque": {"block-00": "00", "block-00": "01"})"),
                 BadInput::Stdin, "opaque.block-00: given twice"},
        BadInput{"unknown_field", profileWith(R"(, "extra": true)"), BadInput::Stdin,
                 "unknown field 'extra'"},
        // What is no profile's worth of JSON.
        BadInput{"deep_nesting", std::string(200000, '['), BadInput::Stdin, "nested deeper than"},
        BadInput{"deep_in_settings",
                 profileWith(R"(, "settings": {"cpi1": {"x": )" + std::string(40, '[') +
                             std::string(40, ']') + "}}"),
                 BadInput::Stdin, "nested deeper than"},
        BadInput{"invalid_utf8", profileWith(", \"firmware\": \"V1.06\xff\""), BadInput::Stdin,
                 "malformed JSON"},
        BadInput{"nul_byte", profileWith(std::string(", \"firmware\": \"V1") + '\0' + ".06\""),
                 BadInput::Stdin, "malformed JSON"},
        BadInput{"over_the_size_limit", kGood + std::string(kProfileSizeLimit, ' '), BadInput::Stdin,
                 "stdin: more than 1 MiB"},
        BadInput{"file_over_the_size_limit", std::string(kProfileSizeLimit, '\n') + kGood, BadInput::File,
                 "bad.json: more than 1 MiB"},
    };
#ifndef _WIN32
    // A device that never ends: reading stops at the limit.
    cases.push_back(BadInput{"endless_device", "/dev/zero", BadInput::Path, "/dev/zero: more than 1 MiB"});
#endif
    return cases;
}

// ValuesIn takes the built vector; each case is named by its label.
INSTANTIATE_TEST_SUITE_P(Table, BadImports, testing::ValuesIn(badInputs()),
                         [](const auto& info) { return std::string(info.param.label); });

// A profile from another firmware: the opaque bytes may mean something else there.
TEST(Profiles, AnotherFirmwaresProfileIsRefusedOrWithForceWrittenWithoutItsOpaqueBytes)
{
    // A profile naming other firmware is refused with exit 5; with --force the settings are
    // written but the opaque bytes are not, and stdout says so.
    struct Case {
        const char* label;
        const char* firmware;  // in the profile; nullptr for none
        std::vector<std::string> options;
        int code;
        bool settingsWritten;
        bool opaqueWritten;
        std::string err;
    };
    // A matching, null or absent firmware imports everything; only a different one needs --force.
    const Case cases[] = {
        {"same firmware", "\"V1.06\"", {}, 0, true, true, ""},
        {"no firmware named", "null", {}, 0, true, true, ""},
        {"firmware left out", nullptr, {}, 0, true, true, ""},
        {"other firmware",
         "\"V1.05\"",
         {},
         5,
         false,
         false,
         "the profile comes from firmware V1.05, the mouse runs V1.06; --force"},
        {"other firmware forced", "\"V1.05\"", {"--force"}, 0, true, false, ""},
        {"forced, same firmware", "\"V1.06\"", {"--force"}, 0, true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CliRig rig;
        std::string profile = "{\"format\": \"larkctl-profile\",\n\"version\": 1,\n";
        if (c.firmware)
            profile += "\"firmware\": " + std::string(c.firmware) + ",\n";
        // Every profile carries opaque block-07 set to 5a, checked against stored byte 0x07.
        profile += R"("settings": {"cpi1": {"x": 800, "y": 800}}, "opaque": {"block-07": "5a"}})";
        std::vector<std::string> arguments{"import", "-"};
        // Options go after the "-" argument.
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const CliRun run = rig.run(arguments, profile);
        EXPECT_EQ(run.code, c.code) << run.err;
        if (c.err.empty()) {
            EXPECT_EQ(run.err, "");
        } else {
            EXPECT_TRUE(contains(run.err, "stdin:3: firmware: " + c.err)) << run.err;
        }
        // Written settings move cpi1 from the factory 400 to 800.
        EXPECT_EQ(storedCpiX(rig.mouse, 0), c.settingsWritten ? 800 : 400);
        EXPECT_EQ(rig.mouse.storedBlock()[0x07] == 0x5A, c.opaqueWritten);
        // The note about opaque bytes appears just when settings were written without them.
        EXPECT_EQ(contains(run.out, "its opaque bytes are not"), c.settingsWritten && !c.opaqueWritten)
            << run.out;
    }
}

// Versions with a hex digit above 9 print alike in the window's form ("V0.10" for 0x010a and
// 0x0010): larkctl names them with the raw version too, in every output and in profiles.
TEST(Profiles, VersionsThatPrintAlikeAreToldApart)
{
    // 0x010A is expected to print as "V0.10 (0x010a)" in show, JSON, list and export.
    CliRig rig;
    rig.mouse.setFirmwareVersion(0x010A);
    const CliRun show = rig.run({"show"});
    EXPECT_TRUE(contains(show.out, "firmware                   V0.10 (0x010a)\n")) << show.out;
    EXPECT_EQ(json::parse(rig.run({"show", "--json"}).out)["firmware"], "V0.10 (0x010a)");
    EXPECT_EQ(json::parse(rig.run({"list", "--json"}).out)["mice"][0]["firmware"], "V0.10 (0x010a)");
    EXPECT_EQ(json::parse(rig.run({"export"}).out)["firmware"], "V0.10 (0x010a)");
    EXPECT_TRUE(contains(rig.run({"list"}).out, " V0.10 (0x010a) "));

    struct Case {
        const char* label;
        std::uint16_t exportedFrom;
        std::uint16_t importedOn;
        std::string err;  // empty: imported
    };
    // Versions that print alike must still differ when compared: each pair of different raw
    // versions is refused, and a version imports onto itself.
    const Case cases[] = {
        {"0x010a onto 0x0010", 0x010A, 0x0010, "from firmware V0.10 (0x010a), the mouse runs V0.10;"},
        {"0x0010 onto 0x010a", 0x0010, 0x010A, "from firmware V0.10, the mouse runs V0.10 (0x010a);"},
        {"0x00ff onto 0xff00", 0x00FF, 0xFF00,
         "from firmware V0.00 (0x00ff), the mouse runs V0.00 (0xff00);"},
        {"0x010a onto itself", 0x010A, 0x010A, ""},
        {"0x0106 onto itself", 0x0106, 0x0106, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh rig per case; its mouse changes firmware between export and import.
        CliRig other;
        other.mouse.setFirmwareVersion(c.exportedFrom);
        const CliRun exported = other.run({"export"});
        ASSERT_EQ(exported.code, 0) << exported.err;
        // After the export, the mouse is given the other firmware version.
        other.mouse.setFirmwareVersion(c.importedOn);
        // Moves cpi1 off the exported 400, so a successful import shows as a return to 400.
        ASSERT_EQ(other.run({"set", "cpi1=800"}).code, 0);
        const CliRun imported = other.run({"import", "-"}, exported.out);
        EXPECT_EQ(imported.code, c.err.empty() ? 0 : 5) << imported.err;
        EXPECT_TRUE(contains(imported.err, c.err)) << imported.err;
        EXPECT_EQ(storedCpiX(other.mouse, 0), c.err.empty() ? 400 : 800);
    }
}

// ---- the window and larkctl together ----

TEST(OutsideAccess, AcceptedWritesAreAnnouncedOthersAreNot)
{
    // The announcement file appears with the first accepted write, stays the same across a failed
    // write, and changes with an accepted reset.
    CliRig rig;
    const std::string announcement = writeAnnouncementPath(rig.runtime.path());
    // Reads the whole announcement file; a missing file reads as an empty string.
    auto stamp = [&] {
        std::ifstream file(announcement);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    };
    // A read and a set with nothing to change must not announce anything.
    ASSERT_EQ(rig.run({"show"}).code, 0);
    ASSERT_EQ(rig.run({"set", "cpi1=400"}).code, 0);  // nothing to change
    EXPECT_FALSE(std::filesystem::exists(announcement));

    ASSERT_EQ(rig.run({"set", "cpi1=800"}).code, 0);
    const std::string first = stamp();
    EXPECT_FALSE(first.empty());

    // From here on the mouse gives this status answer to every request, and the next set fails
    // with exit 4.
    rig.mouse.answerStatus(2, VirtualMouse::kForever);
    EXPECT_EQ(rig.run({"set", "cpi1=900"}).code, 4);
    EXPECT_EQ(stamp(), first);
    // Lifts the faults, so the reset below is accepted.
    rig.mouse.clearFaults();

    ASSERT_EQ(rig.run({"reset"}).code, 0);
    EXPECT_NE(stamp(), first);
}

// While another program holds the exchange lock on the mouse's path, larkctl opens the mouse but
// sends no frames, says on stderr that it waits, and goes on once the lock is released.
TEST(OutsideAccess, LarkctlWaitsWhileAnotherProgramExchangesFrames)
{
    CliRig rig;
    const std::string path = VirtualMouse::pathOf(VirtualMouse::Collection::Config);
    // Held in std::optional so reset() can release the lock in the middle of the test.
    std::optional<ExchangeLock> window(std::in_place, path, [] { return false; });
    ASSERT_TRUE(window->held());

    CliRun run;
    std::atomic<bool> finished{false};
    // larkctl runs on its own thread, since it blocks on the lock.
    std::thread larkctl([&] {
        run = rig.run({"show"});
        finished = true;
    });
    // larkctl opened the mouse and stops at its lock, saying so: no exchange while the window
    // holds it.
    EXPECT_TRUE(waitUntil([&] { return contains(rig.errorsSoFar(), "another program is using the mouse"); }))
        << rig.errorsSoFar();
    EXPECT_FALSE(finished);
    // Up to here only opens are in the log; any other frame would have been sent under the
    // window's lock.
    for (const VirtualMouse::Frame& frame : rig.mouse.frameLog())
        EXPECT_TRUE(frame.direction == VirtualMouse::Direction::Open)
            << "a frame went out under the window's lock";
    // Releasing the lock lets larkctl finish; the join waits for it.
    window.reset();
    larkctl.join();
    EXPECT_EQ(run.code, 0) << run.err;
    // The waiting notice is the only stderr line.
    EXPECT_EQ(run.err, "larkctl: another program is using the mouse; waiting for it (Ctrl+C cancels)\n");
    // The settings are read once, after the wait, not before it.
    EXPECT_EQ(CliRig::writesOf(rig.mouse, kCommandReadSettings), 1);

    // Nobody else holding it, larkctl says nothing of the kind.
    const CliRun alone = rig.run({"show"});
    EXPECT_EQ(alone.code, 0) << alone.err;
    EXPECT_EQ(alone.err, "");
}

// Ctrl+C while larkctl waits for the mouse: nothing is written, exit 130, said on stderr.
TEST(OutsideAccess, CtrlCWhileWaitingCancelsWithNothingWritten)
{
    // Ctrl+C during the wait ends set, reset and import with exit 130 and leaves the stored block
    // unchanged.
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"set", "cpi1=1000"}, std::vector<std::string>{"reset"},
          std::vector<std::string>{"import", "-"}}) {
        SCOPED_TRACE(command.front());
        CliRig rig;
        const SettingsBlock before = rig.mouse.storedBlock();
        const std::string path = VirtualMouse::pathOf(VirtualMouse::Collection::Config);
        // Held for the whole run, so larkctl can only leave its wait through the interrupt.
        std::optional<ExchangeLock> window(std::in_place, path, [] { return false; });
        // Passed to run() as the interrupt handle; raising it stands for Ctrl+C.
        cli::Wakeup interrupt;
        CliRun run;
        std::thread larkctl([&] {
            // Each command gets the same stdin profile, which import reads.
            run = rig.run(
                command,
                R"({"format": "larkctl-profile", "version": 1, "settings": {"cpi1": {"x": 1000, "y": 1000}}})",
                nullptr, interrupt.handle());
        });
        // Raises the interrupt only once larkctl has opened the mouse, so the interrupt arrives
        // while it waits at the lock.
        EXPECT_TRUE(waitUntil([&] { return rig.mouse.openDeviceCount() > 0; }));
        interrupt.raise();
        larkctl.join();
        // The lock is released only after the join, so larkctl's exit cannot be due to the lock
        // being freed.
        window.reset();
        EXPECT_EQ(run.code, 130) << run.err;
        EXPECT_NE(run.err.find("cancelled; nothing was written"), std::string::npos) << run.err;
        EXPECT_EQ(CliRig::writesOf(rig.mouse, kCommandWriteSettings), 0);
        EXPECT_EQ(CliRig::writesOf(rig.mouse, kCommandFactoryReset), 0);
        EXPECT_EQ(rig.mouse.storedBlock(), before);
    }
}

// ---- watch ----

// Hot-plug notices from the virtual mouse, behind a wait handle as udev's are behind a socket.
class QueuedHotplug : public PollableHotplug {
public:
    // Called from the virtual mouse's hot-plug callback; queues the notice and wakes the waiting
    // watch loop.
    void post(bool arrival, const std::string& name)
    {
        std::lock_guard lock(mutex_);
        notices_.push_back(Notice{arrival, name});
        wakeup_.raise();
    }
    // The handle that watch waits on alongside its other handles.
    WaitHandle waitHandle() const override { return wakeup_.handle(); }
    // Returns and empties the queue; clearing the wakeup under the same lock means a post that
    // comes after this call raises it again and is not missed.
    std::vector<Notice> take() override
    {
        std::lock_guard lock(mutex_);
        wakeup_.clear();
        return std::exchange(notices_, {});
    }

private:
    // Guards notices_ and wakeup_, since notices are posted and taken from different threads.
    std::mutex mutex_;
    // Raised while notices are queued.
    cli::Wakeup wakeup_;
    // Notices not yet taken, oldest first.
    std::vector<Notice> notices_;
};

// A watch run in text or JSON mode and the lines it must print.
struct WatchCase {
    const char* label;
    bool json;
    std::vector<std::string> lines;  // expected, in order, each a part of one output line
};

class Watch : public testing::TestWithParam<WatchCase> {};

// watch prints one line per event, none for events it takes without action, and stops with exit 0
// when the stop handle is raised.
TEST_P(Watch, OneLinePerEventUntilStopped)
{
    CliRig rig;
    QueuedHotplug hotplug;
    // The virtual mouse's plug and unplug reach watch through the queue.
    rig.mouse.setHotplugCallback([&](bool arrival, const std::string& path) { hotplug.post(arrival, path); });
    // Raising it ends the watch run.
    cli::Wakeup stop;

    // The stream buffer whose text() the test polls while the watch thread writes into it.
    SharedText text;
    std::ostream out(&text);
    std::ostringstream err;
    std::istringstream in;
    // Wires the mouse, sleeper, streams, runtime directory, hot-plug source and stop handle into
    // one run of larkctl.
    cli::Environment environment{rig.mouse, rig.sleeper,        in,       out,
                                 err,       rig.runtime.path(), &hotplug, stop.handle()};
    std::vector<std::string> arguments{"watch"};
    if (GetParam().json)
        arguments.push_back("--json");
    // Stays -1 until runLarkctl returns.
    int code = -1;
    std::thread watch([&] { code = cli::runLarkctl(arguments, environment); });

    auto lineCount = [&] {
        const std::string now = text.text();
        return std::count(now.begin(), now.end(), '\n');
    };
    // Waits until at least `lines` lines have appeared, giving each event time to reach the output
    // before the next is pushed.
    auto seen = [&](std::size_t lines) {
        return waitUntil([&] { return lineCount() >= static_cast<long>(lines); });
    };
    // The first line comes as watch starts.
    ASSERT_TRUE(seen(1)) << text.text();
    // Events pushed with 2, 8 and 1 show as 4000, 1000 and 8000 Hz, per the expected lines.
    rig.mouse.pushEvent(6, 2);
    ASSERT_TRUE(seen(2)) << text.text();
    rig.mouse.pushEvent(0xB4, 1);  // accepted without action: no line
    rig.mouse.pushEvent(6, 8);
    ASSERT_TRUE(seen(3)) << text.text();
    // Unplugging and plugging give the fourth and fifth lines, through the hot-plug queue.
    rig.mouse.unplug();
    ASSERT_TRUE(seen(4)) << text.text();
    rig.mouse.plug();
    ASSERT_TRUE(seen(5)) << text.text();
    rig.mouse.pushEvent(6, 1);
    ASSERT_TRUE(seen(6)) << text.text();

    // Stops watch and waits for its thread before reading the output.
    stop.raise();
    watch.join();
    EXPECT_EQ(code, 0) << err.str();

    std::istringstream lines(text.text());
    std::string line;
    // Lines must come in the expected order, one event per line.
    for (const std::string& expected : GetParam().lines) {
        ASSERT_TRUE(std::getline(lines, line)) << "missing: " << expected;
        EXPECT_TRUE(contains(line, expected)) << line << " lacks " << expected;
        if (GetParam().json) {
            // Every JSON line is an object of its own, at version 1.
            EXPECT_EQ(json::parse(line)["version"], 1);
        }
    }
    // No line beyond the expected ones.
    EXPECT_FALSE(std::getline(lines, line)) << "extra: " << line;
    // watch never writes settings.
    EXPECT_EQ(rig.writes(), 0);
}

// The virtual mouse, sending a polling-rate event at its first feature read after arm(): the
// button pressed while a session reads the mouse after plug-in or at start-up.
class PressDuringRead : public HookedMouse {
public:
    // Wraps the virtual mouse; armed, it pushes a polling-rate event at the next feature read.
    explicit PressDuringRead(VirtualMouse& mouse) : HookedMouse(mouse) {}

    // Arms one press carrying this polling interval; 0 disarms.
    void arm(std::uint8_t interval) { armed_ = interval; }

protected:
    // exchange(0) both reads and disarms, so each arm() gives one press even though arm() runs on
    // the test thread and reads on the watch thread.
    void beforeGet() override
    {
        if (const std::uint8_t interval = armed_.exchange(0))
            mouse_.pushEvent(kEventPollingRateChanged, interval);
    }

private:
    // Atomic because the test thread arms it while the watch thread reads.
    std::atomic<std::uint8_t> armed_{0};
};

// A press that happens while watch reads the mouse, at start-up or after plug-in, is still
// reported, after the connection line and before later presses.
TEST(WatchFromTheStart, ReportsAPressWhileTheMouseIsBeingRead)
{
    CliRig rig;
    PressDuringRead pressing(rig.mouse);
    QueuedHotplug hotplug;
    rig.mouse.setHotplugCallback([&](bool arrival, const std::string& path) { hotplug.post(arrival, path); });
    cli::Wakeup stop;
    SharedText text;
    std::ostream out(&text);
    std::ostringstream err;
    std::istringstream in;
    // watch talks through `pressing`, so its reads can trigger the press.
    cli::Environment environment{pressing, rig.sleeper,        in,       out,
                                 err,      rig.runtime.path(), &hotplug, stop.handle()};

    // Each line as the event it tells: "plugged", "polling-rate 4000".
    auto events = [&] {
        // Polling-rate lines are kept whole; any other line is cut to its first word, its event
        // name.
        std::vector<std::string> lines;
        std::istringstream all(text.text());
        for (std::string line; std::getline(all, line);)
            lines.push_back(line.rfind("polling-rate", 0) == 0 ? line : line.substr(0, line.find(' ')));
        return lines;
    };
    // Waits until an event line equal to `event` has appeared.
    auto saw = [&](const std::string& event) {
        return waitUntil([&] {
            const std::vector<std::string> now = events();
            return std::find(now.begin(), now.end(), event) != now.end();
        });
    };

    pressing.arm(4);  // while watch starts up: 2000 Hz
    int code = -1;
    // The read during start-up pushes the armed press.
    std::thread watch([&] { code = cli::runLarkctl({"watch"}, environment); });
    // A press after the reads marks the point by which every earlier event had its turn.
    ASSERT_TRUE(saw("connected")) << text.text();
    // A later press; seeing its line shows that events from before it have been handled.
    rig.mouse.pushEvent(kEventPollingRateChanged, 8);
    ASSERT_TRUE(saw("polling-rate 1000")) << text.text();
    rig.mouse.unplug();
    ASSERT_TRUE(saw("unplugged")) << text.text();
    // Armed again, so the read after plug-in pushes an 8000 Hz press.
    pressing.arm(1);  // while the mouse is read after plug-in: 8000 Hz
    rig.mouse.plug();
    ASSERT_TRUE(saw("plugged")) << text.text();
    rig.mouse.pushEvent(kEventPollingRateChanged, 2);
    ASSERT_TRUE(saw("polling-rate 4000")) << text.text();
    stop.raise();
    watch.join();
    EXPECT_EQ(code, 0) << err.str();
    // The full order: each press made during a read follows the connection line it came with and
    // comes before the press made after it.
    EXPECT_EQ(events(),
              (std::vector<std::string>{"connected", "polling-rate 2000", "polling-rate 1000", "unplugged",
                                        "plugged", "polling-rate 8000", "polling-rate 4000"}))
        << text.text();
}

// The same run in text and JSON; JSON lines carry the rate in an "hz" field.
INSTANTIATE_TEST_SUITE_P(Table, Watch,
                         testing::Values(WatchCase{"text",
                                                   false,
                                                   {"connected", "polling-rate 4000", "polling-rate 1000",
                                                    "unplugged", "plugged", "polling-rate 8000"}},
                                         WatchCase{
                                             "json",
                                             true,
                                             {R"("event":"connected")", R"("event":"polling-rate","hz":4000)",
                                              R"("event":"polling-rate","hz":1000)", R"("event":"unplugged")",
                                              R"("event":"plugged")", R"("hz":8000)"}}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
