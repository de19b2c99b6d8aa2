/*
 * Implements the command line: CLI11 parses the arguments into one shared Options, and runCommand
 * hands them to one of eight commands. The mouse-using commands other than list and watch go
 * through onMouse, which chooses the mouse, opens a session on it through OpenMouse, starts it and
 * runs the command's body while that session and its interrupt watcher stay alive. Errors leave as
 * single stderr lines through fail, which returns the exit code; a mutex keeps them apart from
 * --verbose diagnostic lines coming from session threads. After any command, runLarkctl flushes
 * standard output and turns output that did not get out into ExitOutput.
 */
#include "cli/Commands.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "cli/MouseChoice.h"
#include "cli/OutputFile.h"
#include "cli/PlatformOutput.h"
#include "cli/TerminalText.h"
#include "cli/UsageText.h"
#include "cli/WatchWait.h"
#include "device/Log.h"
#include "device/MouseCommands.h"
#include "device/OutsideAccess.h"
#include "device/PollableHotplug.h"
#include "device/Protocol.h"
#include "model/Profile.h"
#include "model/ProfileFile.h"
#include "model/Rules.h"
#include "model/Vocabulary.h"
#include "session/MouseSession.h"
#include "settings/SettingsBlock.h"

namespace lark::cli {

namespace {

using nlohmann::ordered_json;

// What to do when the mouse cannot be opened, in the platform's words.
// The short fix goes in list's table; errors add what follows it.
const char* const kUdevRule = accessAdvice().udevRule;
// kWhyDenied goes into the exit-code footer of --help, after "permission denied".
const char* const kWhyDenied = accessAdvice().whyDenied;
// kAccessFix alone fills list's ACCESS column after "no: "; error messages join it with
// kAccessFixThen.
const std::string kAccessFix = accessAdvice().fix;
const std::string kAccessFixThen = accessAdvice().fixThen;
// What an interrupt before any write says, whatever was being waited for.
const char* const kCancelled = "cancelled; nothing was written to the mouse";

#ifndef LARK_VERSION
#error "LARK_VERSION names the project's version"
#endif

// One instance serves every subcommand: each subcommand's flags write into these same fields, and
// only the parsed subcommand reads them.
struct Options {
    std::string device;
    bool verbose = false;
    bool json = false;
    bool dryRun = false;
    bool force = false;
    // set's NAME=VALUE words; names are get's setting names; file is export's target or import's
    // source.
    std::vector<std::string> assignments;
    std::vector<std::string> names;
    std::string file;
};

// Diagnostic lines come from the session's threads while the command's own thread may be
// telling an error: one at a time on stderr.
std::mutex errorStreamMutex;

// One line on stderr: what went wrong and, where there is one, the fix.
int fail(Environment& env, int code, const std::string& message)
{
    // The same mutex the Diagnostics sink takes, so an error line never interleaves with a
    // diagnostic line from another thread.
    std::lock_guard lock(errorStreamMutex);
    env.err << "larkctl: " << terminalLine(message) << '\n';
    // Flushed at once so the line is out even if the process ends right after.
    env.err.flush();
    // Handing the code back lets callers write `return fail(...)` in one step.
    return code;
}

// Flushes standard output. False, with the reason of the write that failed kept in `why`,
// when what was printed did not all get out.
bool outputWritten(Environment& env, std::string& why)
{
    // A write that failed earlier (inside a print) left no reason behind: flushing what is
    // left again finds it, and the stream stays failed whatever that flush does.
    const bool failedBefore = !env.out;
    // A stream in a failed state skips flush entirely, so the state is cleared first to make the
    // flush really run.
    env.out.clear();
    // Cleared so that an errno left by some earlier call is not taken as this flush's reason.
    errno = 0;
    env.out.flush();
    // Success needs both: this flush worked and no earlier write had failed.
    if (env.out && !failedBefore)
        return true;
    // The first reason found is kept; watch may already have filled `why` from a failing line.
    if (errno != 0 && why.empty())
        why = std::strerror(errno);
    // badbit keeps the failure visible, so the final check in runLarkctl sees failedBefore and
    // still reports it.
    env.out.setstate(std::ios::badbit);
    return false;
}

// --verbose: the core's diagnostic lines on stderr, named by category as the window prints them.
class Diagnostics {
public:
    // When --verbose is off nothing is registered, and the destructor then does nothing either.
    Diagnostics(Environment& env, bool on) : on_(on)
    {
        if (!on_)
            return;
        // The sink holds env by reference; it is removed in the destructor, and the object lives
        // only inside runCommand, while env lives on.
        logging::setSink([&env](LogCategory category, const std::string& line) {
            const char* name = category == LogCategory::Device    ? "lark.device"
                               : category == LogCategory::Hotplug ? "lark.hotplug"
                                                                  : "lark.app";
            std::lock_guard lock(errorStreamMutex);
            env.err << name << ": " << line << '\n';
            env.err.flush();
        });
        for (LogCategory category : {LogCategory::Device, LogCategory::Hotplug, LogCategory::App})
            logging::setEnabled(category, true);
    }
    // Turns the categories off, then removes the sink, undoing the constructor in reverse order.
    ~Diagnostics()
    {
        if (!on_)
            return;
        for (LogCategory category : {LogCategory::Device, LogCategory::Hotplug, LogCategory::App})
            logging::setEnabled(category, false);
        logging::setSink({});
    }
    Diagnostics(const Diagnostics&) = delete;
    Diagnostics& operator=(const Diagnostics&) = delete;

private:
    bool on_;
};

// The firmware as larkctl names it everywhere, profiles included: a version the window's label
// would print like another one carries its raw number, so import can tell them apart.
std::optional<std::string> firmwareVersionOf(const MouseSession& session)
{
    // No version is known when the session did not learn one; profiles then carry none.
    if (!session.firmwareVersion())
        return std::nullopt;
    return firmwareVersionName(*session.firmwareVersion());
}

std::string firmwareText(const MouseSession& session)
{
    // "-" stands in for an unknown version in text, in show's JSON and in import's firmware
    // comparison.
    return firmwareVersionOf(session).value_or("-");
}

// The words for an outcome that ends a command early; ExitDone when it does not.
int outcomeExit(Environment& env, SessionOutcome outcome, const FoundMouse& mouse)
{
    // Maps failing outcomes to a message and exit code: vanished mouse is ExitNoMouse, a mouse
    // that refused or did not confirm is ExitMouseRefused, an interrupt is ExitCancelled. Any
    // other outcome, such as Applied or Nothing, returns ExitDone with nothing printed, so callers
    // turn Nothing into a failing outcome before calling.
    switch (outcome) {
    case SessionOutcome::NotFound:
    case SessionOutcome::Unplugged:
        return fail(env, ExitNoMouse, "the mouse at " + mouse.path + " went away; plug it in and try again");
    case SessionOutcome::PermissionDenied:
        return fail(env, ExitPermission,
                    "permission denied opening " + mouse.path + ": " + kAccessFix + kAccessFixThen);
    case SessionOutcome::SettingsNotRead:
        return fail(env, ExitMouseRefused,
                    "the mouse at " + mouse.path + " did not send its settings; plug it in again and retry");
    case SessionOutcome::Refused:
        return fail(env, ExitMouseRefused,
                    "the mouse did not accept the settings (three attempts); it keeps what it had");
    case SessionOutcome::WriteUnconfirmed:
        return fail(env, ExitMouseRefused,
                    "the settings were sent, but the mouse neither confirmed them nor could be read back; "
                    "whether it holds them is not known: check with larkctl show");
    case SessionOutcome::UnreadNotWritten:
        return fail(env, ExitMouseRefused,
                    "the mouse's settings could not be read first; nothing was written");
    case SessionOutcome::ResetNotSent:
        return fail(env, ExitMouseRefused,
                    "the factory reset could not be sent to the mouse; nothing changed");
    case SessionOutcome::ResetNotConfirmed:
        return fail(env, ExitMouseRefused,
                    "the mouse did not confirm the factory reset; check its settings with larkctl show");
    case SessionOutcome::Cancelled:
        return fail(env, ExitCancelled, kCancelled);
    default:
        return ExitDone;
    }
}

// Joins mice as "PATH (SERIAL)" separated by ", "; a mouse without a serial shows its path alone.
std::string miceLines(const std::vector<FoundMouse>& mice)
{
    std::string lines;
    for (const FoundMouse& mouse : mice)
        lines += (lines.empty() ? "" : ", ") + mouse.path +
                 (mouse.serialNumber.empty() ? "" : " (" + mouse.serialNumber + ")");
    return lines;
}

// The mouse a command works on. Commands that write need it named when there are several.
std::optional<FoundMouse> chooseMouse(Environment& env, const Options& options, bool writes, int& code)
{
    // With --device the name must match exactly one mouse: none is ExitNoMouse, several (a serial
    // matching more than one) is ExitUsage.
    if (!options.device.empty()) {
        const std::vector<FoundMouse> named = miceNamed(env.backend, options.device);
        if (named.empty()) {
            code = fail(env, ExitNoMouse,
                        "no Tarrow Lark 8k at '" + options.device + "' (larkctl list shows the mice)");
            return std::nullopt;
        }
        if (named.size() > 1) {
            code = fail(env, ExitUsage,
                        "'" + options.device + "' names " + std::to_string(named.size()) +
                            " mice: " + miceLines(named) + "; give a path with --device");
            return std::nullopt;
        }
        return named.front();
    }
    const std::vector<FoundMouse> mice = findMice(env.backend);
    if (mice.empty()) {
        code =
            fail(env, ExitNoMouse, "no Tarrow Lark 8k found; plug it in (larkctl list shows what is found)");
        return std::nullopt;
    }
    // Without --device several mice are fine for reading (the first found is used), but a writing
    // command refuses to guess.
    if (mice.size() > 1 && writes) {
        code = fail(env, ExitUsage,
                    std::to_string(mice.size()) + " mice found: " + miceLines(mice) +
                        "; choose one with --device PATH|SERIAL");
        return std::nullopt;
    }
    return mice.front();
}

// Hands an interrupt (Ctrl+C, SIGTERM) to the session while a command runs: what has not been
// written yet is cancelled, a write already out is finished and told.
class CancelOnInterrupt {
public:
    // With no stop handle there is nothing to wait on: no thread is started and the destructor
    // returns at once.
    CancelOnInterrupt(WaitHandle stop, MouseSession& session)
    {
        if (stop == kNoWaitHandle)
            return;
        // The thread waits on both the stop handle and done_; only a stop (ready[0]) cancels the
        // session. done_ firing first, or a failed wait, ends the thread without cancelling.
        thread_ = std::thread([this, stop, &session] {
            std::vector<bool> ready;
            std::string error;
            if (waitForAny({stop, done_.handle()}, ready, error) && ready[0])
                session.requestCancel();
        });
    }
    ~CancelOnInterrupt()
    {
        if (!thread_.joinable())
            return;
        // Raising done_ wakes the thread's wait so join cannot block forever.
        done_.raise();
        thread_.join();
    }
    CancelOnInterrupt(const CancelOnInterrupt&) = delete;
    CancelOnInterrupt& operator=(const CancelOnInterrupt&) = delete;

private:
    Wakeup done_;
    std::thread thread_;
};

// A session on the chosen mouse alone; each of its flows holds the mouse's exchange lock.
struct OpenMouse {
    // Members are built in declaration order: backend needs mouse, session needs backend, cancel
    // needs session. Reordering the fields would hand a member an unbuilt neighbour.
    OpenMouse(Environment& env, const FoundMouse& found)
        : mouse(found), backend(env.backend, found), session(backend, env.sleeper), cancel(env.stop, session)
    {
        // Shown when the session has to wait for the exchange lock another program holds;
        // std::endl flushes so the user sees it while waiting.
        session.setLockWaitNotice([&env] {
            env.err << "larkctl: another program is using the mouse; waiting for it (Ctrl+C cancels)"
                    << std::endl;
        });
    }
    FoundMouse mouse;
    ChosenMouseBackend backend;
    MouseSession session;
    // Declared last, so destroyed first: the interrupt thread is joined before the session it may
    // cancel is destroyed.
    CancelOnInterrupt cancel;
};

// The longest setting name plus two spaces of gap, so values in show, set and help line up in one
// column.
std::size_t nameWidth()
{
    std::size_t width = 0;
    for (const Setting& setting : allSettings())
        width = std::max(width, setting.name.size());
    return width + 2;
}

void printLine(std::ostream& out, std::string_view name, const std::string& value)
{
    // std::left with setw pads the name on the right up to the column width.
    out << std::left << std::setw(static_cast<int>(nameWidth())) << name << value << '\n';
}

void printChanges(std::ostream& out, const MouseSettings& before, const MouseSettings& after)
{
    // One line per changed setting, "name  old -> new", with both values in words.
    for (const Setting* setting : changedSettings(before, after))
        printLine(out, setting->name, settingText(*setting, before) + " -> " + settingText(*setting, after));
}

// Writes `edited` with one APPLY and says how it went; the window hears of an accepted write.
int applyEdited(Environment& env, OpenMouse& open, const MouseSettings& edited, const char* doneText)
{
    // The settings the session holds for the mouse before this edit; kept to print what changed.
    const MouseSettings before = open.session.model().editedSettings;
    // An edit equal to what the mouse holds writes nothing and still exits 0.
    if (!writeDiffers(before, edited)) {
        env.out << "Nothing to change: the mouse holds these settings already.\n";
        return ExitDone;
    }
    // The session writes its editedSettings, so the edit must be placed there before apply.
    open.session.model().editedSettings = edited;
    const SessionOutcome outcome = open.session.apply();
    // Nothing is reported as Refused, because outcomeExit would pass Nothing through as ExitDone
    // with no message.
    if (outcome != SessionOutcome::Applied)
        return outcomeExit(env, outcome == SessionOutcome::Nothing ? SessionOutcome::Refused : outcome,
                           open.mouse);
    // Only an accepted write is announced; every failing path returned above.
    announceOutsideWrite(env.runtimeDirectory);
    printChanges(env.out, before, edited);
    env.out << doneText << '\n';
    return ExitDone;
}

int startMouse(Environment& env, OpenMouse& open)
{
    const SessionOutcome outcome = open.session.start();
    // Connected is the only success of start.
    if (outcome == SessionOutcome::Connected)
        return ExitDone;
    // NotFound gets its own words here: the mouse was just found but does not answer, whereas
    // outcomeExit would say it went away.
    if (outcome == SessionOutcome::NotFound)
        return fail(env, ExitNoMouse,
                    "no Tarrow Lark 8k answers at " + open.mouse.path + "; plug it in again");
    return outcomeExit(env, outcome, open.mouse);
}

// Chooses the mouse, starts a session on it and runs `command` there; a failure on the way is
// told and becomes the exit code.
int onMouse(Environment& env, const Options& options, bool writes,
            const std::function<int(OpenMouse&)>& command)
{
    // Stays ExitDone unless choosing the mouse fails and fail supplies the code.
    int code = ExitDone;
    const std::optional<FoundMouse> mouse = chooseMouse(env, options, writes, code);
    if (!mouse)
        return code;
    // OpenMouse lives until command returns, so the session and the interrupt watcher cover the
    // whole command.
    OpenMouse open(env, *mouse);
    if ((code = startMouse(env, open)) != ExitDone)
        return code;
    return command(open);
}

// Characters, not bytes, of UTF-8 text (a serial number may be any), for the table's columns.
std::size_t characters(const std::string& text)
{
    // UTF-8 continuation bytes have their top two bits 10; counting every other byte counts code
    // points, e.g. "é" (two bytes) counts as 1.
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string padded(const std::string& text, std::size_t width)
{
    // min keeps the unsigned subtraction from wrapping: text wider than the column gets no padding
    // rather than a huge one.
    return text + std::string(width - std::min(width, characters(text)), ' ');
}

// ---- the commands ----

int listCommand(Environment& env, const Options& options)
{
    // Every found mouse is opened and started in turn to learn its firmware and whether it may be
    // opened.
    const std::vector<FoundMouse> mice = findMice(env.backend);
    ordered_json list = ordered_json::array();
    struct Row {
        std::string path, serial, firmware, access;
    };
    std::vector<Row> rows;
    for (const FoundMouse& mouse : mice) {
        SessionOutcome outcome;
        std::string firmware = "-";
        std::optional<std::uint16_t> version;
        {
            // Scoped so each session is stopped and destroyed before the next mouse is opened.
            OpenMouse open(env, mouse);
            outcome = open.session.start();
            version = open.session.firmwareVersion();
            open.session.stopListener();
        }
        const bool denied = outcome == SessionOutcome::PermissionDenied;
        if (version)
            firmware = firmwareVersionName(*version);
        // Denied says how to fix it; a mouse that opened but gave no version is "no answer".
        const std::string access = denied ? "no: " + kAccessFix : (version ? "yes" : "no answer");
        rows.push_back(
            Row{mouse.path, mouse.serialNumber.empty() ? "-" : mouse.serialNumber, firmware, access});
        // In JSON, firmware is null when unknown and access is false only when denied; udev-rule
        // appears only when denied and the platform has a rule (kUdevRule may be null).
        list.push_back(ordered_json{
            {"path", mouse.path},
            {"serial", mouse.serialNumber},
            {"firmware", version ? ordered_json(firmware) : ordered_json(nullptr)},
            {"access", !denied},
            {"udev-rule", denied && kUdevRule ? ordered_json(kUdevRule) : ordered_json(nullptr)}});
    }
    // JSON always prints, even an empty array, so a script can read "no mice" as data.
    if (options.json) {
        env.out << ordered_json{{"version", kJsonFormatVersion}, {"mice", list}}.dump(2) << '\n';
    } else if (!rows.empty()) {
        // Starting widths are the header lengths: PATH 4, SERIAL 6, FIRMWARE 8; ACCESS is last and
        // unpadded.
        std::size_t pathWidth = 4;
        std::size_t serialWidth = 6;
        std::size_t firmwareWidth = 8;
        for (const Row& row : rows) {
            pathWidth = std::max(pathWidth, characters(row.path));
            serialWidth = std::max(serialWidth, characters(row.serial));
            firmwareWidth = std::max(firmwareWidth, characters(row.firmware));
        }
        auto line = [&](const std::string& a, const std::string& b, const std::string& c,
                        const std::string& d) {
            // Each column is two characters wider than its widest cell, header included.
            env.out << padded(a, pathWidth + 2) << padded(b, serialWidth + 2) << padded(c, firmwareWidth + 2)
                    << d << '\n';
        };
        line("PATH", "SERIAL", "FIRMWARE", "ACCESS");
        for (const Row& row : rows)
            line(row.path, row.serial, row.firmware, row.access);
    }
    // An empty list is an answer a script can read; the table has nothing to show instead.
    if (mice.empty() && !options.json)
        return fail(env, ExitNoMouse, "no Tarrow Lark 8k found; plug it in");
    return ExitDone;
}

int showCommand(Environment& env, const Options& options)
{
    // show only reads, so with several mice and no --device the first found is shown.
    return onMouse(env, options, false, [&](OpenMouse& open) -> int {
        const FoundMouse* mouse = &open.mouse;
        const MouseSettings& settings = open.session.model().editedSettings;
        // JSON also carries the opaque bytes; the text form shows only named settings.
        if (options.json) {
            ordered_json shown = ordered_json::object();
            shown["version"] = kJsonFormatVersion;
            shown["device"] = ordered_json{{"path", mouse->path}, {"serial", mouse->serialNumber}};
            shown["firmware"] = firmwareText(open.session);
            shown["settings"] = settingsJson(settings);
            shown["opaque"] = opaqueJson(settings);
            env.out << shown.dump(2) << '\n';
            return ExitDone;
        }
        printLine(env.out, "device",
                  mouse->path + (mouse->serialNumber.empty() ? "" : " (serial " + mouse->serialNumber + ")"));
        printLine(env.out, "firmware", firmwareText(open.session));
        for (const Setting& setting : allSettings())
            printLine(env.out, setting.name, settingText(setting, settings));
        return ExitDone;
    });
}

int getCommand(Environment& env, const Options& options)
{
    // Names are checked before any mouse is opened, so a typo fails with ExitBadValue without
    // touching the device.
    std::vector<const Setting*> settings;
    for (const std::string& name : options.names) {
        const Setting* setting = findSetting(name);
        if (!setting)
            return fail(env, ExitBadValue,
                        "no setting is called '" + name + "' (larkctl get --help lists them)");
        settings.push_back(setting);
    }
    return onMouse(env, options, false, [&](OpenMouse& open) -> int {
        // Values print in the order the names were given, a repeated name once per mention.
        for (const Setting* setting : settings)
            env.out << settingText(*setting, open.session.model().editedSettings) << '\n';
        return ExitDone;
    });
}

int setCommand(Environment& env, const Options& options)
{
    SettingsEdit edit;
    for (const std::string& assignment : options.assignments) {
        // Split at the first '=', so a value may hold '=' itself: "x=a=b" gives name "x", value
        // "a=b". No '=' or an empty name is a usage error.
        const std::size_t equals = assignment.find('=');
        if (equals == std::string::npos || equals == 0)
            return fail(env, ExitUsage,
                        "'" + assignment + "' is not NAME=VALUE (larkctl set --help lists the names)");
        std::string error;
        // Every assignment is checked before the mouse is opened; the first bad one ends the
        // command.
        if (!edit.assign(assignment.substr(0, equals), assignment.substr(equals + 1), error))
            return fail(env, ExitBadValue, error);
    }
    return onMouse(env, options, true, [&](OpenMouse& open) -> int {
        MouseSettings edited = open.session.model().editedSettings;
        std::string error;
        // The edit goes onto a copy of the mouse's current settings; an error here exits before
        // anything is written.
        if (!edit.applyTo(edited, error))
            return fail(env, ExitBadValue, error);
        // --dry-run prints the same change lines a real write would, against the mouse's current
        // settings, and writes nothing.
        if (options.dryRun) {
            if (!writeDiffers(open.session.model().editedSettings, edited))
                env.out << "Nothing to change: the mouse holds these settings already.\n";
            printChanges(env.out, open.session.model().editedSettings, edited);
            return ExitDone;
        }
        return applyEdited(env, open, edited, "Settings applied.");
    });
}

// The profile `import` names. Ctrl+C or SIGTERM while it waits for the bytes (a pipe, a FIFO,
// a terminal) cancels: `cancelled` is set.
std::variant<Profile, std::string> readImported(Environment& env, const std::string& name, bool& cancelled)
{
    using Result = std::variant<Profile, std::string>;
    // Reset on every call, so a stale true from the caller never counts.
    cancelled = false;
    // When env.in is not the process's real standard input, it is read directly, with no
    // interruptible wait.
    if (name == "-" && !env.inIsStandardInput)
        return readProfileStream(env.in, "stdin");
    const std::string source = name == "-" ? "stdin" : name;
    // Only a named file is checked as a path; "-" skips the check.
    if (const std::string error = name == "-" ? std::string() : profilePathError(name); !error.empty())
        return Result(std::in_place_index<1>, error);
    std::string text;
    std::string reason;
    switch (readInput(name, env.stop, kProfileSizeLimit + 1, text, reason)) {
    case InputRead::Interrupted:
        cancelled = true;
        // The error text is empty here; the caller checks `cancelled` before looking at the error.
        return Result(std::in_place_index<1>, std::string());
    case InputRead::Failed:
        return Result(std::in_place_index<1>, "cannot read " + source + ": " + reason);
    case InputRead::Done:
        break;
    }
    std::istringstream stream(text);
    return readProfileStream(stream, source);
}

int importCommand(Environment& env, const Options& options)
{
    bool cancelled = false;
    // The profile is read and checked whole before a mouse is chosen, so a bad file never opens
    // the mouse.
    const auto read = readImported(env, options.file, cancelled);
    if (cancelled)
        return fail(env, ExitCancelled, kCancelled);
    if (const std::string* error = std::get_if<std::string>(&read))
        return fail(env, ExitBadValue, *error);
    const Profile& profile = std::get<Profile>(read);

    return onMouse(env, options, true, [&](OpenMouse& open) -> int {
        // The opaque bytes are what another firmware may read differently: a profile from one
        // is refused, or with --force written without them.
        const std::string firmware = firmwareText(open.session);
        // The comparison uses firmwareText, so a mouse whose version is unknown compares as "-".
        const bool otherFirmware = profile.fromOtherFirmware(firmware);
        if (otherFirmware && !options.force)
            return fail(env, ExitBadValue,
                        profile.otherFirmwareError(firmware) +
                            "; --force writes its settings and keeps the mouse's opaque bytes");
        MouseSettings edited = open.session.model().editedSettings;
        std::string error;
        // The third argument carries the opaque bytes over only when the firmware matches; with
        // --force and another firmware, the mouse keeps its own.
        if (!profile.applyTo(edited, error, !otherFirmware))
            return fail(env, ExitBadValue, error);
        if (otherFirmware)
            env.out << "Firmware " << *profile.firmware() << " in the profile, " << firmware
                    << " in the mouse: its settings are written, its opaque bytes are not.\n";
        return applyEdited(env, open, edited, "Profile applied.");
    });
}

int exportCommand(Environment& env, const Options& options)
{
    std::string text;
    // The text is built inside the session and written after it has closed, so the mouse is
    // released before the output is waited on (a FIFO, a pipe).
    const int code = onMouse(env, options, false, [&](OpenMouse& open) -> int {
        text =
            makeProfile(open.session.model().editedSettings, firmwareVersionOf(open.session)).dump(2) + "\n";
        return ExitDone;
    });
    if (code != ExitDone)
        return code;
    std::string error;
    bool interrupted = false;
    // An interrupt while writing is ExitCancelled with the cancel wording; any other write error
    // is ExitOutput with its reason.
    if (!writeThrough(options.file, text, env.out, error, interrupted))
        return fail(env, interrupted ? ExitCancelled : ExitOutput, interrupted ? kCancelled : error);
    return ExitDone;
}

int resetCommand(Environment& env, const Options& options)
{
    return onMouse(env, options, true, [&](OpenMouse& open) -> int {
        // Nothing becomes ResetNotSent so a reset that did nothing is reported, not passed as
        // ExitDone.
        const SessionOutcome outcome = open.session.factoryReset();
        if (outcome != SessionOutcome::ResetDone)
            return outcomeExit(
                env, outcome == SessionOutcome::Nothing ? SessionOutcome::ResetNotSent : outcome, open.mouse);
        // Announced only once the mouse confirmed the reset.
        announceOutsideWrite(env.runtimeDirectory);
        env.out << "Factory settings restored.\n";
        return ExitDone;
    });
}

// The mouse's events, handed over by the listener thread; the watch loop sleeps on the wakeup.
class MouseEventQueue {
public:
    // Ready while events are queued; the watch loop waits on it with the stop and hotplug handles.
    WaitHandle handle() const { return wakeup_.handle(); }
    void push(std::uint8_t code, std::uint8_t value)
    {
        std::lock_guard lock(mutex_);
        events_.emplace_back(code, value);
        // Raised under the lock, so a push cannot fall between take's clear and its swap.
        wakeup_.raise();
    }
    std::vector<std::pair<std::uint8_t, std::uint8_t>> take()
    {
        std::lock_guard lock(mutex_);
        // Clearing and emptying under one lock: an event pushed after take raises the wakeup again
        // and is not lost.
        wakeup_.clear();
        return std::exchange(events_, {});
    }

private:
    std::mutex mutex_;
    Wakeup wakeup_;
    std::vector<std::pair<std::uint8_t, std::uint8_t>> events_;
};

int watchCommand(Environment& env, const Options& options, std::string& outputWhy)
{
    // With --device the named mouse must be there now; without it, watch takes the first found or,
    // with none, an empty FoundMouse.
    std::optional<FoundMouse> mouse;
    if (!options.device.empty()) {
        int code = ExitDone;
        if (!(mouse = chooseMouse(env, options, false, code)))
            return code;
    } else {
        const std::vector<FoundMouse> mice = findMice(env.backend);
        // Without a mouse yet, watch waits for one to be plugged in.
        mouse = mice.empty() ? FoundMouse{} : mice.front();
    }
    ChosenMouseBackend chosen(env.backend, *mouse);
    // An empty path means no mouse yet: the session uses the whole backend so any mouse plugged in
    // later can be taken; otherwise only the chosen one.
    HidBackend& backend = mouse->path.empty() ? env.backend : static_cast<HidBackend&>(chosen);
    MouseSession session(backend, env.sleeper);
    MouseEventQueue events;
    // Runs on the listener thread and only queues; printing happens on the watch loop's thread.
    session.setEventHandler([&events](std::uint8_t code, std::uint8_t value) { events.push(code, value); });

    // Each line leaves at once; when one cannot, watching has no point any more.
    bool outputLost = false;
    // JSON lines start with version and event, then the event's fields; text lines are the event
    // name and its words.
    auto say = [&](const std::string& event, ordered_json fields, const std::string& words) {
        if (options.json) {
            ordered_json line{{"version", kJsonFormatVersion}, {"event", event}};
            for (auto& [key, value] : fields.items())
                line[key] = value;
            env.out << line.dump() << '\n';
        } else {
            env.out << event << (words.empty() ? "" : " " + words) << '\n';
        }
        // Each line is flushed at once; the first failed flush sets outputLost and the loop stops.
        outputLost = outputLost || !outputWritten(env, outputWhy);
    };
    // The path of the first mouse the backend finds now, or empty when none.
    auto currentPath = [&] {
        const std::vector<FoundMouse> mice = findMice(backend);
        return mice.empty() ? std::string() : mice.front().path;
    };

    {
        // Only a permission failure ends watch at start; a mouse that is absent or silent is
        // waited for.
        const SessionOutcome outcome = session.start();
        if (outcome == SessionOutcome::PermissionDenied)
            return outcomeExit(env, outcome, *mouse);
        if (outcome == SessionOutcome::Connected)
            say("connected", {{"path", currentPath()}, {"firmware", firmwareText(session)}},
                currentPath() + " firmware " + firmwareText(session));
    }

    while (!outputLost) {
        // Order matters for the indices below: 0 events, 1 stop, 2 hotplug; without hotplug
        // notices the third slot holds kNoWaitHandle.
        const std::vector<WaitHandle> handles{events.handle(), env.stop,
                                              env.hotplug ? env.hotplug->waitHandle() : kNoWaitHandle};
        std::vector<bool> ready;
        std::string error;
        if (!waitForAny(handles, ready, error))
            return fail(env, ExitUsage, "waiting for events failed: " + error);
        // Stop is checked first: an interrupt ends watching even with events pending, and the exit
        // is 0.
        if (ready[1])
            break;
        if (ready[0]) {
            // Lets the session pass queued mouse events to the handler, which fills `events`,
            // before they are taken.
            session.takeMouseEvents();
            for (const auto& [code, value] : events.take()) {
                // Only polling-rate changes with a known rate are printed; other events are
                // dropped.
                if (const std::optional<std::uint32_t> hertz = pollingHz(value);
                    code == kEventPollingRateChanged && hertz)
                    say("polling-rate", {{"hz", *hertz}}, std::to_string(*hertz));
            }
        }
        if (env.hotplug && ready[2]) {
            for (const PollableHotplug::Notice& notice : env.hotplug->take()) {
                if (notice.arrival) {
                    // A plug is printed only when the session connected to it; a removal only when
                    // the session reports Unplugged.
                    if (session.arrival(notice.name) == SessionOutcome::Connected)
                        say("plugged", {{"path", currentPath()}, {"firmware", firmwareText(session)}},
                            currentPath() + " firmware " + firmwareText(session));
                } else if (session.removal(notice.name) == SessionOutcome::Unplugged) {
                    say("unplugged", {}, "");
                }
            }
        }
    }
    // The session is stopped before its listener, whether the loop ended by interrupt or lost
    // output.
    session.requestStop();
    session.stopListener();
    return ExitDone;
}

// The footer of --help; each code is one of the Exit constants the commands return.
const std::string kExitCodes =
    std::string("Exit codes: 0 done; 1 usage; 2 no mouse; 3 permission denied (") + kWhyDenied +
    ");\n4 the mouse refused or did not confirm; 5 bad profile or value;\n"
    "6 the output could not be written (full disk, closed pipe); 130 cancelled (Ctrl+C),\n"
    "nothing written.";

std::string settingsHelp()
{
    std::string text = "Settings (NAME=VALUE):\n";
    // Each setting: name padded to nameWidth, its accepted values, then its help on the next line
    // indented two more spaces.
    for (const Setting& setting : allSettings())
        text += "  " + std::string(setting.name) + std::string(nameWidth() - setting.name.size(), ' ') +
                std::string(setting.values) + "\n" + std::string(nameWidth() + 2, ' ') + helpText(setting) +
                "\n";
    return text;
}

std::string namesHelp()
{
    std::string text = "Settings:";
    std::size_t column = text.size();
    for (const Setting& setting : allSettings()) {
        // Wraps at 78 columns: when " name" would pass 78, a new line starts with one space, so
        // column is 1.
        if (column + 1 + setting.name.size() > 78) {
            text += "\n ";
            column = 1;
        }
        text += " " + std::string(setting.name);
        column += 1 + setting.name.size();
    }
    return text + "\n";
}

// The options every command takes, before or after its name; each command's --help shows them.
void addGlobalOptions(CLI::App& app, Options& options)
{
    // Registered on the main app and on each subcommand, all writing the same fields, so the
    // options work before or after the command name.
    app.add_option("--device", options.device,
                   "The mouse to use: a hidraw path or a serial number (see list)")
        ->type_name("PATH|SERIAL")
        ->check([](const std::string& device) {
            // Not the same as no --device: with one mouse that would quietly take it.
            return device.empty() ? std::string("an empty value names no mouse; give a path or serial "
                                                "number as larkctl list shows them")
                                  : std::string();
        })
        ->group("Global options");
    app.add_flag("--verbose", options.verbose,
                 "Diagnostics on stderr: each frame, retry and plug event (for a bug report)")
        ->group("Global options");
}

int runCommand(const std::vector<std::string>& arguments, Environment& env, std::string& outputWhy)
{
    CLI::App app{"larkctl: read and change the settings of a Tarrow Lark 8k mouse", "larkctl"};
    app.footer(kExitCodes);
    // At most one here and "none" checked after parsing, so an unknown word is named as such.
    app.require_subcommand(0, 1);
    Options options;
    addGlobalOptions(app, options);
    app.set_version_flag("--version", "larkctl " LARK_VERSION, "Print the version and exit")
        ->group("Global options");

    // Each subcommand gets the global options too, bound to the same Options.
    auto command = [&](const char* name, const char* description) {
        CLI::App* sub = app.add_subcommand(name, description);
        addGlobalOptions(*sub, options);
        return sub;
    };
    CLI::App* list = command("list", "Every Tarrow Lark 8k found: path, serial number, firmware, access");
    list->add_flag("--json", options.json, "JSON instead of text; no mouse is an empty list");
    CLI::App* show = command("show", "Every setting of the mouse in words");
    show->add_flag("--json", options.json, "JSON instead of text");
    CLI::App* get = command("get", "The values of the settings named, one per line, as set takes them");
    get->add_option("names", options.names, "Setting names, one or more")->required();
    get->footer(namesHelp());
    CLI::App* set = command("set", "Change settings with one write to the mouse");
    set->add_option("assignments", options.assignments, "NAME=VALUE, one or more")->required();
    set->add_flag("--dry-run", options.dryRun, "Print what would change and write nothing");
    set->footer(settingsHelp());
    CLI::App* exportApp = command("export", "Write the mouse's settings as a JSON profile");
    exportApp->add_option("file", options.file,
                          "Profile file, or - for stdout (the default); a link, FIFO or /dev/fd/N is "
                          "written through");
    CLI::App* importApp = command("import", "Check a JSON profile whole, then write it to the mouse");
    importApp->add_option("file", options.file, "Profile file, or - for stdin")->required();
    importApp->add_flag("--force", options.force,
                        "Write a profile from another firmware version: its settings, not its opaque bytes");
    CLI::App* reset = command("reset", "Restore the mouse's factory settings");
    CLI::App* watch =
        command("watch", "One line per event until interrupted: polling-rate button, plug, unplug");
    watch->add_flag("--json", options.json, "One JSON object per line");

    // CLI11 expects argv[0] to be the program name; pointers stay valid because argv outlives
    // parse.
    std::vector<std::string> argv{"larkctl"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<const char*> pointers;
    for (const std::string& argument : argv)
        pointers.push_back(argument.c_str());
    // Help and the version go out in one write, without the flush CLI11 ends them with, so that
    // a failing standard output is caught with its reason by the check every command ends with.
    auto printed = [&](const CLI::ParseError& e) {
        std::ostringstream text;
        const int code = app.exit(e, text, env.err);
        env.out << text.str();
        return code;
    };
    try {
        app.parse(static_cast<int>(pointers.size()), pointers.data());
    } catch (const CLI::CallForHelp& e) {
        return printed(e);
    } catch (const CLI::CallForAllHelp& e) {
        return printed(e);
    } catch (const CLI::CallForVersion& e) {
        return printed(e);
    } catch (const CLI::ParseError& e) {
        // Every other parse error becomes ExitUsage with usageErrorText's wording.
        return fail(env, ExitUsage, usageErrorText(e, app));
    }

    // Built after parsing, so --verbose counts wherever it appears; it lives until the command
    // returns and then removes its sink.
    const Diagnostics diagnostics(env, options.verbose);
    if (list->parsed())
        return listCommand(env, options);
    if (show->parsed())
        return showCommand(env, options);
    if (get->parsed())
        return getCommand(env, options);
    if (set->parsed())
        return setCommand(env, options);
    if (exportApp->parsed())
        return exportCommand(env, options);
    if (importApp->parsed())
        return importCommand(env, options);
    if (reset->parsed())
        return resetCommand(env, options);
    if (watch->parsed())
        return watchCommand(env, options, outputWhy);
    // Reached when no subcommand was given.
    return fail(env, ExitUsage, missingCommandText(app));
}

}  // namespace

int runLarkctl(const std::vector<std::string>& arguments, Environment& env)
{
    // Shared with watch, so a write failure reason found there is still reported here.
    std::string outputWhy;
    const int code = runCommand(arguments, env, outputWhy);
    // What was printed is the command's result too: output that did not get out is a failure,
    // also when the command itself went well.
    if (outputWritten(env, outputWhy) || code == ExitOutput)  // ExitOutput has been told already
        return code;
    fail(env, ExitOutput,
         "cannot write to standard output" + (outputWhy.empty() ? std::string() : ": " + outputWhy));
    // A failed command keeps its own code; a successful one becomes ExitOutput because its output
    // was lost.
    return code == ExitDone ? ExitOutput : code;
}

}  // namespace lark::cli
