/*
 * Drives the four device commands (firmware version read, settings read, settings write and
 * factory reset) against the VirtualMouse that MouseFixture reaches through a DeviceLink, and
 * checks frames, result codes and waits. Each command sends a Set frame, waits on the link's
 * sleeper, and then fetches its answer with a Get. The fixture logs frames by direction and
 * records every wait, so tests compare exact bytes and exact wait lists. VirtualMouse fault hooks
 * make sends or fetches fail, or make answers carry a chosen status or stay busy, so that each
 * CommandResult can be reached. Further tests check what a read leaves in SettingsModel, that the
 * device lock is held through the waits, and the version text.
 */
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "device/MouseCommands.h"
#include "device/MouseFixture.h"
#include "settings/SettingsBlock.h"

namespace lark::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A block that differs from the defaults in every field the codec knows.
SettingsBlock distinctiveBlock()
{
    // The block is zeroed, then each byte i is set to i*7+3 cut to 8 bits: byte 0 is 3, byte 1 is
    // 10, and byte 40 is 283 mod 256, which is 27.
    SettingsBlock block{};
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return block;
}

// The result is what a successful readSettings of this block should leave in editedSettings.
MouseSettings decoded(const SettingsBlock& block)
{
    MouseSettings settings;
    decodeSettings(block, settings);
    return settings;
}

class CommandsTest : public MouseFixture {
protected:
    // Every test starts with the mouse found and opened; a test that needs no handle closes it
    // itself.
    void SetUp() override { connect(); }
};

// --- frames, byte for byte ---

TEST_F(CommandsTest, RequestFramesCarryTheCommandAndNothingElse)
{
    // The three commands run back to back; frames are logged in call order, so index i of the Set
    // log matches commands[i].
    std::uint16_t version = 0;
    SettingsModel model;
    readFirmwareVersion(link, version);
    readSettings(link, model);
    sendFactoryReset(link);

    const auto sets = frames(Direction::Set);
    ASSERT_EQ(sets.size(), 3u);
    const std::uint8_t commands[] = {kCommandReadVersion, kCommandReadSettings, kCommandFactoryReset};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto expected = request(commands[i]);
        EXPECT_EQ(sets[i].bytes, std::vector<std::uint8_t>(expected.begin(), expected.end())) << i;
    }
    // The version read and the reset fetch their answer on the command report, while the settings
    // read fetches a full-length settings report that carries the block.
    const auto gets = frames(Direction::Get);
    ASSERT_EQ(gets.size(), 3u);
    EXPECT_EQ(gets[0].reportId, kCommandReportId);
    EXPECT_EQ(gets[1].reportId, kSettingsReportId);
    EXPECT_EQ(gets[1].bytes.size(), kSettingsReportLength);
    EXPECT_EQ(gets[2].reportId, kCommandReportId);
}

TEST_F(CommandsTest, WriteFrameHoldsTheEncodedBlockBetweenZeros)
{
    // Decoding the distinctive block gives settings that differ from the defaults in every field
    // the codec knows.
    MouseSettings edited = decoded(distinctiveBlock());
    ASSERT_EQ(writeSettings(link, edited, 300), CommandResult::Done);

    const auto sets = frames(Direction::Set);
    ASSERT_EQ(sets.size(), 1u);
    const std::vector<std::uint8_t>& frame = sets[0].bytes;
    // Frame layout: byte 0 is the report id, byte 1 is the command, bytes 2 to 15 are zero, the
    // block runs from 16 to 16+1023, and byte 1040 is zero.
    ASSERT_EQ(frame.size(), kSettingsReportLength);
    EXPECT_EQ(frame[0], kSettingsReportId);
    EXPECT_EQ(frame[1], kCommandWriteSettings);
    for (std::size_t i = 2; i < 16; ++i)
        EXPECT_EQ(frame[i], 0) << i;
    EXPECT_EQ(frame[1040], 0);

    SettingsBlock expected{};
    encodeSettings(edited, expected);
    // The frame is compared with a fresh encode into a zeroed block, so bytes the encoder skips
    // must also be zero in the frame.
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), frame.begin() + 16));
    // Bytes the encoder does not write are zero, not what the mouse sent before.
    EXPECT_EQ(frame[16 + 1], 0);
    EXPECT_EQ(frame[16 + 0x6F], 0);
    EXPECT_EQ(frame[16 + 1023], 0);
    // The virtual mouse keeps the block it received, so this also checks what the mouse ends up
    // storing.
    EXPECT_EQ(mouse.storedBlock(), expected);
}

// --- result codes ---

enum class Command { Version, Settings, Write, Reset };

// setup installs faults before the command runs; waits is the exact ordered list of durations
// handed to the sleeper.
struct ResultCase {
    const char* name;
    Command command;
    std::function<void(VirtualMouse&)> setup;
    CommandResult expected;
    std::vector<unsigned> waits;
};

// Dispatches one command through its free function. The write sends model.editedSettings with a
// delay of 300, which is why write rows expect a 300 wait. The final return is reached only for a
// value outside the enum.
CommandResult run(Command command, DeviceLink& link, SettingsModel& model)
{
    std::uint16_t version = 0;
    switch (command) {
    case Command::Version:
        return readFirmwareVersion(link, version);
    case Command::Settings:
        return readSettings(link, model);
    case Command::Write:
        return writeSettings(link, model.editedSettings, 300);
    case Command::Reset:
        return sendFactoryReset(link);
    }
    return CommandResult::NotSent;
}

// In the fault setups below, the last argument is how many calls the fault covers, and kForever
// means every call.
void noFault(VirtualMouse&) {}
void setsGone(VirtualMouse& m)
{
    m.fail(VirtualMouse::Call::Set, HidError::DeviceGone, VirtualMouse::kForever);
}
void getsGone(VirtualMouse& m)
{
    m.fail(VirtualMouse::Call::Get, HidError::DeviceGone, VirtualMouse::kForever);
}
void getsTransientOnce(VirtualMouse& m)
{
    m.fail(VirtualMouse::Call::Get, HidError::Transient, 1);
}
void status2(VirtualMouse& m)
{
    m.answerStatus(2, 1);
}
void busyForever(VirtualMouse& m)
{
    m.answerBusy(VirtualMouse::kForever);
}
void status0Once(VirtualMouse& m)
{
    m.answerStatus(0, 1);
}
void status7Once(VirtualMouse& m)
{
    m.answerStatus(7, 1);
}

// When an answer is busy, reads poll again with waits that grow by 100 each time. After the fixed
// wait there are nine of them, 4500 in all, before the read gives up with NoAnswer.
const std::vector<unsigned> kBusyWaits{100, 200, 300, 400, 500, 600, 700, 800, 900};

// a is taken by value so it can be appended to and returned without touching the caller's vector.
std::vector<unsigned> concat(std::vector<unsigned> a, const std::vector<unsigned>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A failed send is still followed by the fixed wait for the reads and the write, but not for the
// reset. A single transient fetch error is retried by the version read but not by the write's
// status fetch. A busy answer to a write is refused without polling, while status 2 gives NoAnswer
// for the reads and the reset.
const ResultCase kResultCases[] = {
    {"VersionRead", Command::Version, noFault, CommandResult::Done, {50}},
    {"VersionNotSent", Command::Version, setsGone, CommandResult::NotSent, {50}},
    {"VersionNoAnswer", Command::Version, getsGone, CommandResult::NoAnswer, {50}},
    {"VersionStatus2", Command::Version, status2, CommandResult::NoAnswer, {50}},
    {"VersionBusyForever", Command::Version, busyForever, CommandResult::NoAnswer, concat({50}, kBusyWaits)},
    {"VersionTransientGetRetried", Command::Version, getsTransientOnce, CommandResult::Done, {50}},
    {"SettingsRead", Command::Settings, noFault, CommandResult::Done, {80}},
    {"SettingsNotSent", Command::Settings, setsGone, CommandResult::NotSent, {80}},
    {"SettingsNoAnswer", Command::Settings, getsGone, CommandResult::NoAnswer, {80}},
    {"SettingsStatus2", Command::Settings, status2, CommandResult::NoAnswer, {80}},
    {"SettingsBusyForever", Command::Settings, busyForever, CommandResult::NoAnswer,
     concat({80}, kBusyWaits)},
    {"WriteAccepted", Command::Write, noFault, CommandResult::Done, {300}},
    {"WriteNotSent", Command::Write, setsGone, CommandResult::NotSent, {300}},
    {"WriteStatusNotFetched", Command::Write, getsGone, CommandResult::StatusNotFetched, {300}},
    {"WriteStatusFetchTransientNotRetried",
     Command::Write,
     getsTransientOnce,
     CommandResult::StatusNotFetched,
     {300}},
    {"WriteAnsweredZero", Command::Write, status0Once, CommandResult::Refused, {300}},
    {"WriteAnsweredOtherStatus", Command::Write, status7Once, CommandResult::Refused, {300}},
    {"WriteAnsweredBusyIsNotPolled", Command::Write, busyForever, CommandResult::Refused, {300}},
    {"ResetSent", Command::Reset, noFault, CommandResult::Done, {200}},
    {"ResetSentWithoutAnswer", Command::Reset, getsGone, CommandResult::NoAnswer, {200}},
    {"ResetAnsweredNotDone", Command::Reset, status2, CommandResult::NoAnswer, {200}},
    {"ResetNotSent", Command::Reset, setsGone, CommandResult::NotSent, {}},
};

class ResultCodeTest : public CommandsTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(ResultCodeTest, ResultAndWaits)
{
    const ResultCase& c = GetParam();
    SettingsModel model;
    // Faults are set before the command, so its very first frame already meets them.
    c.setup(mouse);
    EXPECT_EQ(run(c.command, link, model), c.expected);
    EXPECT_EQ(sleeper.waits(), c.waits);
}

INSTANTIATE_TEST_SUITE_P(Table, ResultCodeTest, ::testing::ValuesIn(kResultCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandsTest, WithoutAHandleEveryCommandFailsToSend)
{
    link.closeDevice();
    // Clearing the log after closing means an empty log proves that these four commands sent
    // nothing.
    mouse.clearFrameLog();
    SettingsModel model;
    for (Command command : {Command::Version, Command::Settings, Command::Write, Command::Reset})
        EXPECT_EQ(run(command, link, model), CommandResult::NotSent);
    EXPECT_THAT(mouse.frameLog(), IsEmpty());
    // Only the fixed waits that follow a send attempt; the reset waits nothing.
    EXPECT_THAT(sleeper.waits(), ElementsAre(50, 80, 300));
}

// --- what the commands leave behind ---

TEST_F(CommandsTest, VersionComesFromBytes17And18)
{
    // The virtual mouse puts this value into its answer, and the read must return the same 16-bit
    // value.
    mouse.setFirmwareVersion(0x0230);
    std::uint16_t version = 0;
    ASSERT_EQ(readFirmwareVersion(link, version), CommandResult::Done);
    EXPECT_EQ(version, 0x0230);
}

TEST_F(CommandsTest, FailedVersionReadLeavesTheVersionAlone)
{
    // A non-zero starting value shows that a NoAnswer read does not write to version.
    std::uint16_t version = 0x1234;
    mouse.answerStatus(2, 1);
    ASSERT_EQ(readFirmwareVersion(link, version), CommandResult::NoAnswer);
    EXPECT_EQ(version, 0x1234);
}

TEST_F(CommandsTest, SettingsKeepTheWholeBlockAndDecodeIt)
{
    mouse.setStoredBlock(distinctiveBlock());
    SettingsModel model;
    // A read must replace lastBlock and editedSettings but leave appliedSettings as it was.
    model.setDefaults();
    const MouseSettings applied = model.appliedSettings;
    ASSERT_EQ(readSettings(link, model), CommandResult::Done);
    EXPECT_EQ(model.lastBlock, distinctiveBlock());
    EXPECT_EQ(model.editedSettings, decoded(distinctiveBlock()));
    EXPECT_EQ(model.appliedSettings, applied);
}

TEST_F(CommandsTest, SettingsAfterTwoBusyAnswersAreDecoded)
{
    mouse.setStoredBlock(distinctiveBlock());
    // Two busy answers come before the real one, so there are three Gets, yet the wait list holds
    // only the fixed 80.
    mouse.answerBusy(2);
    SettingsModel model;
    ASSERT_EQ(readSettings(link, model), CommandResult::Done);
    EXPECT_EQ(model.editedSettings, decoded(distinctiveBlock()));
    EXPECT_EQ(count(Direction::Get), 3u);
    EXPECT_THAT(sleeper.waits(), ElementsAre(80));
}

class UnacceptedSettingsTest : public CommandsTest,
                               public ::testing::WithParamInterface<std::function<void(VirtualMouse&)>> {};

TEST_P(UnacceptedSettingsTest, ModelIsLeftUntouched)
{
    mouse.setStoredBlock(distinctiveBlock());
    GetParam()(mouse);
    SettingsModel model;
    model.setDefaults();
    // An edit in progress and a filled lastBlock make any write by a failed read visible.
    model.editedSettings.liftOffDistance = 9;  // an edit in progress
    model.lastBlock.fill(0x42);
    const SettingsModel before = model;
    EXPECT_NE(readSettings(link, model), CommandResult::Done);
    EXPECT_EQ(model.editedSettings, before.editedSettings);
    EXPECT_EQ(model.lastBlock, before.lastBlock);
}

INSTANTIATE_TEST_SUITE_P(Failures, UnacceptedSettingsTest,
                         ::testing::Values(status2, busyForever, getsGone, setsGone));

TEST_F(CommandsTest, FactoryResetRestoresTheFactoryBlockWithItsOpaqueBytes)
{
    // The factory opaque bytes are all 0x5C, so the reset must restore them from the factory block
    // instead of leaving the stored ones.
    std::array<std::uint8_t, kOpaque0FSize> opaque{};
    opaque.fill(0x5C);
    mouse.setFactoryOpaque(opaque);
    mouse.setStoredBlock(distinctiveBlock());
    ASSERT_EQ(sendFactoryReset(link), CommandResult::Done);
    EXPECT_EQ(mouse.storedBlock(), mouse.factoryBlock());
    MouseSettings expected;
    // opaque0F is set before setDefaults, so the expected value relies on setDefaults leaving
    // opaque0F alone.
    expected.opaque0F = opaque;
    setDefaults(expected);
    EXPECT_EQ(decoded(mouse.storedBlock()), expected);
}

TEST_F(CommandsTest, FactoryResetThatCannotBeSentNeitherWaitsNorFetches)
{
    // One Set fails, so the reset returns at once with no wait and no fetch, unlike the reads,
    // which wait even after a failed send.
    mouse.fail(VirtualMouse::Call::Set, HidError::Other, 1);
    EXPECT_EQ(sendFactoryReset(link), CommandResult::NotSent);
    EXPECT_EQ(count(Direction::Get), 0u);
    EXPECT_THAT(sleeper.waits(), IsEmpty());
}

TEST_F(CommandsTest, WriteThenReadGivesBackWhatWasWritten)
{
    MouseSettings edited = decoded(distinctiveBlock());
    // A delay of 350 rather than 300 shows that the given delay is accepted, and the read must
    // return exactly the settings that were written.
    ASSERT_EQ(writeSettings(link, edited, 350), CommandResult::Done);
    SettingsModel model;
    ASSERT_EQ(readSettings(link, model), CommandResult::Done);
    EXPECT_EQ(model.editedSettings, edited);
}

// --- the device lock ---

// A sleeper that checks, during each wait, whether another thread could take the lock.
class LockProbe : public Sleeper {
public:
    explicit LockProbe(std::mutex& lock) : lock_(lock) {}
    void sleepMs(unsigned) override
    {
        std::thread other([this] {
            if (lock_.try_lock()) {
                lock_.unlock();
                // Once any wait finds the lock free, the flag stays true for the rest of the test.
                freeDuringWait = true;
            }
        });
        other.join();
    }
    bool freeDuringWait = false;

private:
    std::mutex& lock_;
};

TEST(DeviceLockTest, CommandsHoldTheLockThroughTheirWaitsAndReleaseIt)
{
    VirtualMouse mouse;
    // The probe is the link's own sleeper and watches that link's lock.
    std::mutex* lockOfLink = nullptr;
    // DeviceLink takes its sleeper when it is built, but the lock to watch exists only afterwards,
    // so Forward is passed in first and pointed at the probe once deviceLock can be reached.
    struct Forward : Sleeper {
        Sleeper* to = nullptr;
        void sleepMs(unsigned ms) override { to->sleepMs(ms); }
    } forward;
    DeviceLink watched(mouse, forward);
    lockOfLink = &watched.deviceLock();
    LockProbe watching(*lockOfLink);
    forward.to = &watching;
    ASSERT_TRUE(watched.findMouse(kProductId));
    SettingsModel model;
    std::uint16_t version = 0;
    EXPECT_EQ(readFirmwareVersion(watched, version), CommandResult::Done);
    EXPECT_EQ(readSettings(watched, model), CommandResult::Done);
    EXPECT_EQ(writeSettings(watched, model.editedSettings, 300), CommandResult::Done);
    EXPECT_EQ(sendFactoryReset(watched), CommandResult::Done);
    // No wait in any of the four commands found the lock free.
    EXPECT_FALSE(watching.freeDuringWait);
    // Released on return: another thread can take it now.
    std::atomic<bool> taken = false;
    // The lock is taken from another thread, as a second caller would take it.
    std::thread other([&] {
        if (watched.deviceLock().try_lock()) {
            taken = true;
            watched.deviceLock().unlock();
        }
    });
    other.join();
    EXPECT_TRUE(taken);
}

// --- version text ---

struct VersionTextCase {
    std::uint16_t version;
    const char* text;
};

class VersionTextTest : public ::testing::TestWithParam<VersionTextCase> {};

TEST_P(VersionTextTest, HexDigitsReadAsHundredths)
{
    EXPECT_EQ(firmwareVersionText(GetParam().version), GetParam().text);
}

// Versions whose hex digits are all 0 to 9 read as those digits, so 0x0106 gives V1.06. Others,
// such as 0x010A and 0xA123, give labels that do not follow that reading.
INSTANTIATE_TEST_SUITE_P(Cases, VersionTextTest,
                         ::testing::Values(VersionTextCase{0x0106, "V1.06"}, VersionTextCase{0x0230, "V2.30"},
                                           VersionTextCase{0x010A, "V0.10"}, VersionTextCase{0x0000, "V0.00"},
                                           VersionTextCase{0x0005, "V0.05"}, VersionTextCase{0xA123, "V0.00"},
                                           VersionTextCase{0x9999, "V99.99"},
                                           VersionTextCase{0x1A00, "V0.01"},
                                           VersionTextCase{0x0999, "V9.99"}));

// larkctl's name for a version: the label where it tells versions apart, the raw version beside
// it where a hex digit above 9 makes versions print alike.
class VersionNameTest : public ::testing::TestWithParam<VersionTextCase> {};

TEST_P(VersionNameTest, TheLabelWithTheRawVersionWhereTheLabelIsAmbiguous)
{
    // 0x010A and 0x0010 both print V0.10, so only the one with a digit above 9 gets its raw value
    // added as 0x and four lowercase hex digits.
    EXPECT_EQ(firmwareVersionName(GetParam().version), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VersionNameTest,
    ::testing::Values(VersionTextCase{0x0106, "V1.06"}, VersionTextCase{0x0010, "V0.10"},
                      VersionTextCase{0x0000, "V0.00"}, VersionTextCase{0x9999, "V99.99"},
                      VersionTextCase{0x010A, "V0.10 (0x010a)"}, VersionTextCase{0x00FF, "V0.00 (0x00ff)"},
                      VersionTextCase{0xFF00, "V0.00 (0xff00)"}, VersionTextCase{0xFFFF, "V0.00 (0xffff)"},
                      VersionTextCase{0x1A00, "V0.01 (0x1a00)"}));

}  // namespace
}  // namespace lark::test
