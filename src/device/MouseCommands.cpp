/*
 * Carries out the mouse's feature-report commands: the firmware version read, the settings read
 * and write, and the factory reset. Each builds a request frame and passes it to exchange, which
 * sends, sleeps and fetches under the link's device lock and returns a Reply. The reads and the
 * reset fold any answer that is not done into NoAnswer, while the write keeps a missing status
 * apart from a refusal. Answer fields are copied out only on Done, and two helpers turn the 16-bit
 * version into its V-number text.
 */
#include "device/MouseCommands.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <mutex>
#include <string_view>
#include <vector>

#include "device/DeviceLink.h"
#include "device/Protocol.h"
#include "settings/SettingsBlock.h"

namespace lark {

namespace {

// Pauses in milliseconds between sending a request and fetching its answer; the settings write
// takes its pause from its caller instead.
constexpr unsigned kVersionWaitMs = 50;
constexpr unsigned kSettingsWaitMs = 80;
constexpr unsigned kFactoryResetWaitMs = 200;

using CommandFrame = std::array<std::uint8_t, kCommandReportLength>;

// Sized for a command report, with the report ID and command byte set and every other byte zero.
CommandFrame requestFrame(std::uint8_t command)
{
    CommandFrame frame{};
    frame[0] = kCommandReportId;
    frame[1] = command;
    return frame;
}

// NotSent means sendFeature failed, Missing that no answer was fetched, and Done or Other whether
// byte 1 of the answer equals kStatusDone.
enum class Reply { NotSent, Missing, Done, Other };

enum class Fetch {
    Polled,  // retried and polled while busy
    Once,    // one plain get; fewer than two bytes count as missing
};

struct Exchange {
    std::uint8_t* request;
    std::uint32_t requestLength;
    unsigned waitMs;
    // The reads wait even when the send failed; the factory reset does not.
    bool waitWhenNotSent;
    std::uint8_t* answer;  // report ID in byte 0, rest zero
    std::uint32_t answerLength;
    Fetch fetch;
};

// Send, wait, fetch, all under the device lock so no other exchange slips in between.
Reply exchange(DeviceLink& link, const Exchange& x)
{
    std::lock_guard lock(link.deviceLock());
    const bool sent = link.sendFeature(x.request, x.requestLength);
    if (sent || x.waitWhenNotSent)
        link.sleeper().sleepMs(x.waitMs);
    if (!sent)
        return Reply::NotSent;
    // Polled uses getFeature; Once uses getFeaturePlain and treats fewer than 2 bytes as missing,
    // because byte 1, the status, is read next.
    const bool fetched = x.fetch == Fetch::Polled ? link.getFeature(x.answer, x.answerLength)
                                                  : link.getFeaturePlain(x.answer, x.answerLength) >= 2;
    if (!fetched)
        return Reply::Missing;
    return x.answer[1] == kStatusDone ? Reply::Done : Reply::Other;
}

// The reads and the reset: anything but a done answer is no answer.
CommandResult commandResult(Reply reply)
{
    switch (reply) {
    case Reply::NotSent:
        return CommandResult::NotSent;
    case Reply::Done:
        return CommandResult::Done;
    case Reply::Missing:
    case Reply::Other:
        break;
    }
    return CommandResult::NoAnswer;
}

}  // namespace

CommandResult readFirmwareVersion(DeviceLink& link, std::uint16_t& version)
{
    CommandFrame request = requestFrame(kCommandReadVersion);
    CommandFrame answer{kCommandReportId};
    const CommandResult result =
        commandResult(exchange(link, {request.data(), kCommandReportLength, kVersionWaitMs, true,
                                      answer.data(), kCommandReportLength, Fetch::Polled}));
    if (result == CommandResult::Done)
        version = static_cast<std::uint16_t>(answer[kVersionLowByte] | (answer[kVersionHighByte] << 8));
    return result;
}

CommandResult readSettings(DeviceLink& link, SettingsBlock& block)
{
    CommandFrame request = requestFrame(kCommandReadSettings);
    std::vector<std::uint8_t> answer(kSettingsReportLength, 0);
    answer[0] = kSettingsReportId;
    const CommandResult result =
        commandResult(exchange(link, {request.data(), kCommandReportLength, kSettingsWaitMs, true,
                                      answer.data(), kSettingsReportLength, Fetch::Polled}));
    if (result == CommandResult::Done) {
        // Only the kSettingsBlockSize bytes from kSettingsBlockOffset are copied; on any other
        // result the block is left untouched.
        const auto blockBegin = answer.begin() + kSettingsBlockOffset;
        std::copy(blockBegin, blockBegin + kSettingsBlockSize, block.begin());
    }
    return result;
}

CommandResult readSettings(DeviceLink& link, SettingsModel& model)
{
    // lastBlock keeps the raw bytes, and editedSettings is overwritten with their decoded form
    // only on Done.
    const CommandResult result = readSettings(link, model.lastBlock);
    if (result == CommandResult::Done)
        decodeSettings(model.lastBlock, model.editedSettings);
    return result;
}

CommandResult writeSettings(DeviceLink& link, const MouseSettings& edited, std::uint16_t waitMs)
{
    SettingsBlock block{};
    encodeSettings(edited, block);
    std::vector<std::uint8_t> frame(kSettingsReportLength, 0);
    frame[0] = kSettingsReportId;
    frame[1] = kCommandWriteSettings;
    // The encoded block goes at the same offset the read copies it from.
    std::copy(block.begin(), block.end(), frame.begin() + kSettingsBlockOffset);
    CommandFrame answer{kCommandReportId};
    // The status comes back as a command-sized frame fetched by one plain get, not polled.
    switch (exchange(link, {frame.data(), kSettingsReportLength, waitMs, true, answer.data(),
                            kCommandReportLength, Fetch::Once})) {
    case Reply::NotSent:
        return CommandResult::NotSent;
    case Reply::Missing:
        return CommandResult::StatusNotFetched;
    case Reply::Done:
        return CommandResult::Done;
    case Reply::Other:
        break;
    }
    return CommandResult::Refused;
}

CommandResult sendFactoryReset(DeviceLink& link)
{
    CommandFrame request = requestFrame(kCommandFactoryReset);
    CommandFrame answer{kCommandReportId};
    // waitWhenNotSent is false, so a failed send returns at once, without the 200 ms pause.
    return commandResult(exchange(link, {request.data(), kCommandReportLength, kFactoryResetWaitMs, false,
                                         answer.data(), kCommandReportLength, Fetch::Polled}));
}

const char* toString(CommandResult result)
{
    switch (result) {
    case CommandResult::Done:
        return "done";
    case CommandResult::NotSent:
        return "not sent";
    case CommandResult::NoAnswer:
        return "no answer";
    case CommandResult::StatusNotFetched:
        return "status not fetched";
    case CommandResult::Refused:
        return "refused";
    }
    return "unknown";
}

std::string firmwareVersionText(std::uint16_t version)
{
    char hex[8];
    std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(version));
    // Hex digits read back as decimal, up to the first letter: 0x010A -> "10a" -> 10.
    unsigned decimal = 0;
    for (const char* p = hex; *p >= '0' && *p <= '9'; ++p)
        decimal = decimal * 10 + static_cast<unsigned>(*p - '0');
    // Two decimal places: 123 becomes 1.23, so 0x0123 prints as "V1.23", and 0x010A, read as 10,
    // prints as "V0.10".
    const float value = static_cast<float>(decimal) / 100.0f;
    char text[16];
    std::snprintf(text, sizeof text, "V%.2f", static_cast<double>(value));
    return text;
}

std::string firmwareVersionName(std::uint16_t version)
{
    char hex[8];
    std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(version));
    const std::string text = firmwareVersionText(version);
    // Digits 0-9 only: distinct versions give distinct decimal numbers, so the text is enough.
    if (std::string_view(hex).find_first_not_of("0123456789") == std::string_view::npos)
        return text;
    char raw[8];
    std::snprintf(raw, sizeof raw, "0x%04x", static_cast<unsigned>(version));
    return text + " (" + raw + ")";
}

}  // namespace lark
