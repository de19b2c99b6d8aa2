// Where larkctl's output goes: standard output that cannot take it, and the files export writes.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <streambuf>
#include <thread>
#ifndef _WIN32
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "CliRig.h"
#include "cli/TerminalText.h"
#include "cli/WatchWait.h"

using namespace lark;
using namespace lark::test;

namespace {

// Plain substring test, used to check that an error message holds a given reason without matching
// the whole text.
bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Reads the whole file as bytes. A missing or unreadable file gives an empty string rather than an
// error, so polls can call it before a file exists. It is only used inside the non-Windows block,
// hence the attribute.
[[maybe_unused]] std::string fileText(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Standard output on a full disk: every write fails, as write(2) does there.
class FullDisk : public std::streambuf {
protected:
    // A single-character write fails. Setting errno to ENOSPC lets the code under test report the
    // same reason a real full disk would.
    int_type overflow(int_type) override
    {
        errno = ENOSPC;
        return traits_type::eof();
    }
    // A bulk write takes no bytes. Returning 0 makes the stream set badbit just as a short
    // write(2) would.
    std::streamsize xsputn(const char*, std::streamsize) override
    {
        errno = ENOSPC;
        return 0;
    }
    // Flushing fails as well, so even output that sat in a buffer until the end is reported as
    // lost.
    int sync() override
    {
        errno = ENOSPC;
        return -1;
    }
};

// One command to run against the failing standard output. The label becomes the test's name, and
// input is what the command reads from standard input.
struct PrintingCase {
    const char* label;
    std::vector<std::string> arguments;
    std::string input;
};

class LostOutput : public testing::TestWithParam<PrintingCase> {};

// Whatever a command prints, output that does not get out is an error with its reason, also
// when the command itself did its work.
TEST_P(LostOutput, FailsWithAMessage)
{
    // The rig supplies the mouse, the sleeper and the runtime folder. Only standard output is
    // replaced, so each command still does its real work before its printing fails.
    CliRig rig;
    FullDisk full;
    std::ostream out(&full);
    std::istringstream in(GetParam().input);
    std::ostringstream err;
    cli::Environment environment{rig.mouse, rig.sleeper, in, out, err, rig.runtime.path()};
    const int code = cli::runLarkctl(GetParam().arguments, environment);
    // The exit code must be the output error even for commands whose own work succeeded, such as a
    // set that reached the mouse.
    EXPECT_EQ(code, cli::ExitOutput) << err.str();
    // Exactly one line, with the strerror text for ENOSPC that FullDisk left in errno, and nothing
    // else on the error stream.
    EXPECT_EQ(err.str(),
              "larkctl: cannot write to standard output: " + std::string(std::strerror(ENOSPC)) + "\n");
}

// A complete profile, given as standard input to the import case so that import - has something to
// read before it prints.
const std::string kProfile = R"({"format": "larkctl-profile", "version": 1, "settings": {"cpi-levels": 2}})";

// One test per command that prints, including the --json, --dry-run and help forms, so no printing
// path can skip the write check.
INSTANTIATE_TEST_SUITE_P(
    EveryPrintingCommand, LostOutput,
    testing::Values(PrintingCase{"list", {"list"}, ""}, PrintingCase{"list_json", {"list", "--json"}, ""},
                    PrintingCase{"show", {"show"}, ""}, PrintingCase{"show_json", {"show", "--json"}, ""},
                    PrintingCase{"get", {"get", "polling-rate"}, ""},
                    PrintingCase{"set", {"set", "cpi1=800"}, ""},
                    PrintingCase{"set_unchanged", {"set", "cpi1=400"}, ""},
                    PrintingCase{"set_dry_run", {"set", "--dry-run", "cpi1=800"}, ""},
                    PrintingCase{"export", {"export"}, ""}, PrintingCase{"export_dash", {"export", "-"}, ""},
                    PrintingCase{"import", {"import", "-"}, kProfile}, PrintingCase{"reset", {"reset"}, ""},
                    PrintingCase{"help", {"--help"}, ""}, PrintingCase{"set_help", {"set", "--help"}, ""},
                    PrintingCase{"version", {"--version"}, ""}),
    [](const auto& info) { return std::string(info.param.label); });

// watch prints lines until it is stopped, so here the failed write is the only thing that can end
// it. If watch went on after a failed line, the test would hang rather than fail.
TEST(LostOutput, WatchStopsAtTheFirstLineThatCannotBeWritten)
{
    CliRig rig;
    FullDisk full;
    std::ostream out(&full);
    std::istringstream in;
    std::ostringstream err;
    // This wakeup is never raised, so its handle can never be what ends the run.
    cli::Wakeup neverStopped;  // watch has to end on its own
    cli::Environment environment{rig.mouse, rig.sleeper,        in,      out,
                                 err,       rig.runtime.path(), nullptr, neverStopped.handle()};
    EXPECT_EQ(cli::runLarkctl({"watch"}, environment), cli::ExitOutput);
    EXPECT_TRUE(contains(err.str(), "cannot write to standard output")) << err.str();
}

#ifndef _WIN32

// ---- export writes through to what it is given ----

mode_t currentUmask()
{
    // umask can only be read by setting it. The mask is set to 0 and then put back, and the old
    // value is returned.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Every entry in the folder. Comparing this set shows that export left no temporary or backup file
// next to its target.
std::set<std::string> namesIn(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// One export target. prepare builds the target in a fresh folder and returns the name to export
// to. check judges the run against the profile text that export - printed.
struct ExportCase {
    const char* label;
    // Prepares the folder and gives the name to export to.
    std::function<std::string(const std::filesystem::path& folder)> prepare;
    // Checks what the export left, given the profile `show --json` implies.
    std::function<void(const std::filesystem::path& folder, const CliRun& run, const std::string& profile)>
        check;
};

class ExportTargets : public testing::TestWithParam<ExportCase> {};

TEST_P(ExportTargets, AreWrittenThrough)
{
    CliRig rig;
    // The profile as export writes it to standard output. Every file case must end up holding
    // exactly these bytes.
    const std::string profile = rig.run({"export", "-"}).out;
    ASSERT_FALSE(profile.empty());
    TempDir folder;
    const std::string name = GetParam().prepare(folder.path());
    const CliRun run = rig.run({"export", name});
    GetParam().check(folder.path(), run, profile);
}

// A new file gets the default creation mode filtered by the umask. For example, umask 022 gives
// 0666 & ~022 = 0644.
const ExportCase kExportCases[] = {
    {"new_file", [](const std::filesystem::path& folder) { return (folder / "p.json").string(); },
     [](const std::filesystem::path& folder, const CliRun& run, const std::string& profile) {
         EXPECT_EQ(run.code, 0) << run.err;
         EXPECT_EQ(fileText(folder / "p.json"), profile);
         struct stat info {};
         ASSERT_EQ(::stat((folder / "p.json").c_str(), &info), 0);
         EXPECT_EQ(info.st_mode & 07777, 0666 & ~currentUmask());
         EXPECT_EQ(namesIn(folder), std::set<std::string>{"p.json"});
     }},
    {"private_file_keeps_mode_and_owner",
     [](const std::filesystem::path& folder) {
         // An existing file with mode 0600 must keep that mode after export writes over it.
         const std::filesystem::path file = folder / "p.json";
         std::ofstream(file) << "old";
         ::chmod(file.c_str(), 0600);
         // Only root can give the file another owner. Run as root, the check can then see that the
         // owner and group survive the write.
         if (::geteuid() == 0) {
             EXPECT_EQ(::chown(file.c_str(), 4242, 4343), 0);  // someone else's, when that can be made
         }
         return file.string();
     },
     [](const std::filesystem::path& folder, const CliRun& run, const std::string& profile) {
         EXPECT_EQ(run.code, 0) << run.err;
         EXPECT_EQ(fileText(folder / "p.json"), profile);
         struct stat info {};
         ASSERT_EQ(::stat((folder / "p.json").c_str(), &info), 0);
         EXPECT_EQ(info.st_mode & 07777, 0600u);
         // Without root no chown was done, so the file must still belong to the user running the
         // test.
         EXPECT_EQ(info.st_uid, ::geteuid() == 0 ? 4242u : ::geteuid());
         if (::geteuid() == 0) {
             EXPECT_EQ(info.st_gid, 4343u);
         }
         EXPECT_EQ(namesIn(folder), std::set<std::string>{"p.json"});
     }},
    {"symlink",
     [](const std::filesystem::path& folder) {
         // The link is relative, to real/p.json. Export must write through it to the real file and
         // leave the link in place.
         std::filesystem::create_directory(folder / "real");
         std::ofstream(folder / "real" / "p.json") << "old";
         std::filesystem::create_symlink("real/p.json", folder / "link.json");
         return (folder / "link.json").string();
     },
     [](const std::filesystem::path& folder, const CliRun& run, const std::string& profile) {
         EXPECT_EQ(run.code, 0) << run.err;
         EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.json"));
         EXPECT_EQ(fileText(folder / "real" / "p.json"), profile);
         // The folder of the real file gains no extra entry, so nothing was written beside it.
         EXPECT_EQ(namesIn(folder / "real"), std::set<std::string>{"p.json"});
     }},
    {"chain_of_links_to_a_missing_file",
     [](const std::filesystem::path& folder) {
         // first holds an absolute link to second, and second holds a relative link to
         // target.json, which does not exist yet. Export must follow both links and create the
         // missing end.
         std::filesystem::create_symlink(folder / "second", folder / "first");
         std::filesystem::create_symlink("target.json", folder / "second");
         return (folder / "first").string();
     },
     [](const std::filesystem::path& folder, const CliRun& run, const std::string& profile) {
         EXPECT_EQ(run.code, 0) << run.err;
         EXPECT_TRUE(std::filesystem::is_symlink(folder / "first"));
         EXPECT_TRUE(std::filesystem::is_symlink(folder / "second"));
         // The file at the end of the chain now exists and holds the profile, while both names
         // stay links.
         EXPECT_EQ(fileText(folder / "target.json"), profile);
     }},
    {"fifo",
     [](const std::filesystem::path& folder) {
         // A named pipe. Opening it to write blocks until something opens it to read.
         const std::filesystem::path fifo = folder / "fifo";
         EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
         // A reader on the other end, as `cat fifo` would be; its text lands in a file.
         std::thread([fifo, copy = folder / "read-from-fifo"] {
             std::ofstream(copy) << fileText(fifo);
         }).detach();
         return fifo.string();
     },
     [](const std::filesystem::path& folder, const CliRun& run, const std::string& profile) {
         EXPECT_EQ(run.code, 0) << run.err;
         struct stat info {};
         ASSERT_EQ(::lstat((folder / "fifo").c_str(), &info), 0);
         EXPECT_TRUE(S_ISFIFO(info.st_mode));
         // The copy is only written after the reader sees end of file, so the check polls until
         // the copied text matches the profile.
         EXPECT_TRUE(waitUntil([&] { return fileText(folder / "read-from-fifo") == profile; }));
     }},
    {"dev_stdout", [](const std::filesystem::path&) { return std::string("/dev/stdout"); },
     [](const std::filesystem::path&, const CliRun& run, const std::string& profile) {
         // /dev/stdout is the rig's standard output, so the profile shows up in the captured
         // output instead of in a file.
         EXPECT_EQ(run.code, 0) << run.err;
         EXPECT_EQ(run.out, profile);
     }},
    {"directory", [](const std::filesystem::path& folder) { return folder.string(); },
     [](const std::filesystem::path& folder, const CliRun& run, const std::string&) {
         // A directory cannot be written to. The message names the path and the EISDIR reason.
         EXPECT_EQ(run.code, cli::ExitOutput);
         EXPECT_TRUE(contains(run.err, "cannot write " + folder.string() + ": " + std::strerror(EISDIR)))
             << run.err;
         // The folder stays empty, so no temporary file was created inside it either.
         EXPECT_TRUE(namesIn(folder).empty());
     }},
    {"missing_folder",
     [](const std::filesystem::path& folder) { return (folder / "nowhere" / "p.json").string(); },
     [](const std::filesystem::path& folder, const CliRun& run, const std::string&) {
         // The parent folder does not exist. The failure carries the ENOENT reason and nothing is
         // created in the folder above.
         EXPECT_EQ(run.code, cli::ExitOutput);
         EXPECT_TRUE(contains(run.err, std::strerror(ENOENT))) << run.err;
         EXPECT_TRUE(namesIn(folder).empty());
     }},
};

// Each row of kExportCases becomes one test, named by its label.
INSTANTIATE_TEST_SUITE_P(Table, ExportTargets, testing::ValuesIn(kExportCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Process substitution hands larkctl /dev/fd/N, the write end of a pipe.
TEST(ExportTargetsFd, ProcessSubstitutionGetsTheProfile)
{
    // The expected profile is taken first, from export -, before the pipe exists.
    CliRig rig;
    const std::string profile = rig.run({"export", "-"}).out;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // The /dev/fd name only resolves while fds[1] is open in the process that opens it. Reading
    // starts only after the run returns, so the whole profile has to fit in the pipe's buffer.
    const CliRun run = rig.run({"export", "/dev/fd/" + std::to_string(fds[1])});
    ::close(fds[1]);
    std::string received;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        received.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(received, profile);
}

// A disk that fills up mid-write (a file size limit stands in for it): the old profile stays
// whole and nothing else is left beside it.
TEST(ExportTargetsFd, AFailedWriteLeavesTheOldFileAsItWas)
{
    CliRig rig;
    TempDir folder;
    // A file that already holds known text, which the failed export must leave untouched.
    const std::filesystem::path file = std::filesystem::path(folder.path()) / "p.json";
    std::ofstream(file) << "the old profile";

    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // With SIGXFSZ ignored, a write past the size limit fails with EFBIG instead of killing the
    // test process.
    struct sigaction ignore {};
    struct sigaction previous {};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &previous), 0);
    rlimit small = before;
    // 100 bytes is the limit, so writing the profile runs past it partway through the write.
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The limit and the signal action are put back straight after the run, so later file writes in
    // this process are not cut short.
    const CliRun run = rig.run({"export", file.string()});
    ::setrlimit(RLIMIT_FSIZE, &before);
    ::sigaction(SIGXFSZ, &previous, nullptr);

    EXPECT_EQ(run.code, cli::ExitOutput);
    EXPECT_TRUE(contains(run.err, "cannot write " + file.string() + ": " + std::strerror(EFBIG))) << run.err;
    EXPECT_EQ(fileText(file), "the old profile");
    // Only the old file remains. Any temporary file the export used was removed after the failure.
    EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"p.json"});
}

// ---- the program itself: stdout on a full disk, or a pipe whose reader is gone ----

struct ProgramRun {
    // The raw waitpid status. It stays -1 if no pipe could be made or the spawn failed.
    int status = -1;
    // Everything the child wrote to its standard error, read until end of file.
    std::string err;
};

enum class Sink { FullDisk, ClosedPipe };

// Runs the built larkctl as a child, with standard output on /dev/full or on a pipe whose reader
// is already closed, and collects its standard error.
ProgramRun runProgram(const std::vector<std::string>& arguments, Sink sink)
{
    ProgramRun result;
    int errPipe[2];
    if (::pipe(errPipe) != 0)
        return result;
    int out = -1;
    int closedPipe[2] = {-1, -1};
    if (sink == Sink::FullDisk) {
        // Every write to /dev/full fails with ENOSPC. O_CLOEXEC does not reach the child's copy,
        // because dup2 clears that flag on stdout.
        out = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    } else if (::pipe(closedPipe) == 0) {
        ::close(closedPipe[0]);
        // With no reader left, a write to this pipe raises SIGPIPE and fails with EPIPE. The child
        // must survive that signal to exit with a code.
        out = closedPipe[1];
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);
    // argv[0] is the program path, followed by the case's arguments. The strings stay alive in
    // argv while the pointers into them are used.
    std::vector<std::string> argv{LARKCTL_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> pointers;
    for (std::string& argument : argv)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    pid_t child = -1;
    // The child gets the test process's environment unchanged.
    const int spawned = posix_spawn(&child, LARKCTL_PATH, &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out);
    ::close(errPipe[1]);
    char buffer[4096];
    for (ssize_t n; (n = ::read(errPipe[0], buffer, sizeof buffer)) > 0;)
        result.err.append(buffer, static_cast<std::size_t>(n));
    ::close(errPipe[0]);
    // waitpid only runs for a child that was actually started, so a failed spawn returns the
    // status as -1.
    if (spawned == 0)
        ::waitpid(child, &result.status, 0);
    return result;
}

struct ProgramCase {
    const char* label;
    std::vector<std::string> arguments;
};

// Every case runs against both sinks. The four commands and two sinks give eight tests, named like
// help_to_full_disk.
class ProgramOutput : public testing::TestWithParam<std::tuple<ProgramCase, Sink>> {};

// Commands that print without a mouse: help, the version, and an empty list of mice.
TEST_P(ProgramOutput, LostOutputIsAnErrorNotADeath)
{
    // The test asserts that the child exited, so a death by SIGPIPE counts as a failure rather
    // than as a lost write.
    const auto& [c, sink] = GetParam();
    const ProgramRun run = runProgram(c.arguments, sink);
    ASSERT_TRUE(WIFEXITED(run.status))
        << "ended by signal " << (WIFSIGNALED(run.status) ? WTERMSIG(run.status) : 0);
    EXPECT_EQ(WEXITSTATUS(run.status), cli::ExitOutput) << run.err;
    // The reason must match the sink: ENOSPC for /dev/full and EPIPE for the closed pipe.
    EXPECT_EQ(run.err, "larkctl: cannot write to standard output: " +
                           std::string(std::strerror(sink == Sink::FullDisk ? ENOSPC : EPIPE)) + "\n");
}

INSTANTIATE_TEST_SUITE_P(WithoutAMouse, ProgramOutput,
                         testing::Combine(testing::Values(ProgramCase{"help", {"--help"}},
                                                          ProgramCase{"version", {"--version"}},
                                                          ProgramCase{"set_help", {"set", "--help"}},
                                                          ProgramCase{"list_json", {"list", "--json"}}),
                                          testing::Values(Sink::FullDisk, Sink::ClosedPipe)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).label) +
                                    (std::get<1>(info.param) == Sink::FullDisk ? "_to_full_disk"
                                                                               : "_to_closed_pipe");
                         });

// ---- Ctrl+C or SIGTERM while import waits for its profile, or export for a FIFO's reader ----

// Bytes in a pipe that nobody has read yet.
int unread(int fd)
{
    // FIONREAD on a pipe end reports the bytes still in the pipe. -1 means the ioctl failed.
    int count = -1;
    return ::ioctl(fd, FIONREAD, &count) == 0 ? count : -1;
}

enum class Feed { Pipe, Fifo };

// Where import reads from, and the writer that keeps it waiting: half a profile already read,
// the writer still open.
struct HeldInput {
    // For a pipe, import reads it in this process through /dev/fd. For a FIFO, only the path is
    // made here, and the writer is opened later in sendPartial.
    HeldInput(Feed feed, const std::filesystem::path& folder) : feed(feed)
    {
        if (feed == Feed::Pipe) {
            int fds[2];
            if (::pipe(fds) == 0) {
                reader = fds[0];
                writer = fds[1];
                name = "/dev/fd/" + std::to_string(reader);
            }
        } else {
            name = (folder / "fifo").string();
            ::mkfifo(name.c_str(), 0600);
        }
    }
    ~HeldInput()
    {
        // Closes whichever ends are still open. An end closed by closeWriter is already -1 and is
        // skipped.
        for (int fd : {reader, writer})
            if (fd >= 0)
                ::close(fd);
    }
    // Once the reader `done` has not finished: the partial profile sent and taken.
    bool sendPartial(const std::function<bool()>& done)
    {
        // Opening a FIFO to write with O_NONBLOCK fails until a reader has opened it, so this
        // polls until import opens it. It gives up early if done reports that import has already
        // finished.
        if (feed == Feed::Fifo &&
            !waitUntil([&] { return done() || (writer = ::open(name.c_str(), O_WRONLY | O_NONBLOCK)) >= 0; }))
            return false;
        if (writer < 0)
            return false;
        // Not a complete JSON object, so import has to keep waiting for more input.
        const std::string partial = R"({"format": "larkctl-profile", "version": 1,)";
        // Succeeds only when every byte was written and the pipe is empty again, meaning import
        // has read them and is blocked waiting for the rest.
        return ::write(writer, partial.data(), partial.size()) == static_cast<ssize_t>(partial.size()) &&
               waitUntil([&] { return unread(writer) == 0; });
    }
    // Closing the writer gives the reader end of file, so a read that is still waiting returns.
    void closeWriter()
    {
        ::close(writer);
        writer = -1;
    }
    Feed feed;
    std::string name;
    // Both ends start at -1, and the destructor skips any end that is not open.
    int reader = -1;
    int writer = -1;
};

class InterruptedImport : public testing::TestWithParam<Feed> {};

// Ended by the stop handle, then the writer closes: what was read is no profile to write.
TEST_P(InterruptedImport, CancelsWithNothingWritten)
{
    // Import runs on its own thread so that this thread can feed its input and interrupt it while
    // it waits.
    CliRig rig;
    TempDir folder;
    HeldInput input(GetParam(), folder.path());
    cli::Wakeup interrupt;
    CliRun run;
    std::atomic<bool> finished{false};
    std::thread larkctl([&] {
        run = rig.run({"import", input.name}, "", nullptr, interrupt.handle());
        finished = true;
    });
    // finished lets sendPartial stop waiting if import ended before it ever opened the FIFO.
    EXPECT_TRUE(input.sendPartial([&] { return finished.load(); }));
    // The stop request is raised before the writer closes. Import then sees both the stop and a
    // truncated profile, and the stop must win over a parse error.
    interrupt.raise();
    input.closeWriter();
    larkctl.join();
    EXPECT_EQ(run.code, cli::ExitCancelled) << run.err;
    EXPECT_EQ(run.err, "larkctl: cancelled; nothing was written to the mouse\n");
    // The mouse received no writes at all.
    EXPECT_EQ(rig.writes(), 0);
}

INSTANTIATE_TEST_SUITE_P(Feeds, InterruptedImport, testing::Values(Feed::Pipe, Feed::Fifo),
                         [](const auto& info) { return info.param == Feed::Pipe ? "pipe" : "fifo"; });

// The program itself, on a signal: stdin a pipe, or a FIFO named.
struct SignalCase {
    const char* label;
    Feed feed;
    int signal;
};

class SignalledImport : public testing::TestWithParam<SignalCase> {};

TEST_P(SignalledImport, ExitsCancelled)
{
    const SignalCase& c = GetParam();
    TempDir folder;
    HeldInput input(c.feed, folder.path());
    int errPipe[2];
    ASSERT_EQ(::pipe(errPipe), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // For the pipe feed the child's stdin is the read end. The child closes its inherited write
    // end, so the parent's close alone brings end of file.
    if (c.feed == Feed::Pipe) {
        posix_spawn_file_actions_adddup2(&actions, input.reader, STDIN_FILENO);
        posix_spawn_file_actions_addclose(&actions, input.writer);
    }
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);
    // The pipe feed reads standard input as -, while the FIFO feed passes the FIFO's path for
    // larkctl to open itself.
    std::vector<std::string> argv{LARKCTL_PATH, "import", c.feed == Feed::Pipe ? "-" : input.name};
    std::vector<char*> pointers;
    for (std::string& argument : argv)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    pid_t child = -1;
    ASSERT_EQ(posix_spawn(&child, LARKCTL_PATH, &actions, nullptr, pointers.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(errPipe[1]);
    // Taken means read by larkctl, after its handlers are in place.
    EXPECT_TRUE(input.sendPartial([] { return false; }));
    ::kill(child, c.signal);
    // End of file follows the signal, so that a read still waiting can return and the program's
    // cancel path runs.
    input.closeWriter();
    std::string err;
    char buffer[4096];
    for (ssize_t n; (n = ::read(errPipe[0], buffer, sizeof buffer)) > 0;)
        err.append(buffer, static_cast<std::size_t>(n));
    ::close(errPipe[0]);
    int status = -1;
    // The test asserts a normal exit with the cancelled code, not a death by the signal's default
    // action.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), cli::ExitCancelled) << err;
    EXPECT_EQ(err, "larkctl: cancelled; nothing was written to the mouse\n");
}

// Three cases: SIGINT and SIGTERM with stdin as a pipe, and SIGINT with a named FIFO.
INSTANTIATE_TEST_SUITE_P(Signals, SignalledImport,
                         testing::Values(SignalCase{"stdin_sigint", Feed::Pipe, SIGINT},
                                         SignalCase{"stdin_sigterm", Feed::Pipe, SIGTERM},
                                         SignalCase{"fifo_sigint", Feed::Fifo, SIGINT}),
                         [](const auto& info) { return std::string(info.param.label); });

// Whether a thread of this process sleeps in open(), as /proc tells it.
bool sleepsInOpen(pid_t thread)
{
    // /proc/self/task/ID/syscall starts with the number of the system call the thread is blocked
    // in.
    const std::string task = "/proc/self/task/" + std::to_string(thread);
    std::ifstream syscall(task + "/syscall");
    long number = -1;
    syscall >> number;
    std::ifstream stat(task + "/stat");
    std::string line;
    std::getline(stat, line);
    // The state letter follows the last ')' in stat, because the thread's name inside the
    // parentheses may itself contain one. " S " means an interruptible sleep.
    const std::size_t end = line.rfind(')');
    return number == SYS_openat && end != std::string::npos && line.compare(end + 1, 3, " S ") == 0;
}

// export to a FIFO nobody reads waits in open(); the interrupt handler's EINTR ends it.
TEST(InterruptedExport, AFifoWithoutReaderCancels)
{
    CliRig rig;
    TempDir folder;
    const std::string fifo = (std::filesystem::path(folder.path()) / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Installs the program's stop handlers in the test process, so the signal below reaches them.
    const WaitHandle stop = cli::watchForStopRequest();  // the program's handlers, in this process
    std::atomic<pid_t> thread{0};
    CliRun run;
    std::thread larkctl([&] {
        // The kernel thread ID, which /proc/self/task uses. The thread stays 0 until it is set,
        // and the poll waits for that.
        thread = static_cast<pid_t>(::syscall(SYS_gettid));
        run = rig.run({"export", fifo}, "", nullptr, stop);
    });
    // Waiting until the thread sleeps in openat makes sure the signal lands during the blocked
    // open of the FIFO, and not before export reaches it.
    ASSERT_TRUE(waitUntil([&] { return thread != 0 && sleepsInOpen(thread); }));
    ::pthread_kill(larkctl.native_handle(), SIGINT);
    larkctl.join();
    EXPECT_EQ(run.code, cli::ExitCancelled) << run.err;
    EXPECT_EQ(run.err, "larkctl: cancelled; nothing was written to the mouse\n");
}

#endif

}  // namespace

// What a hostile profile or argument puts into a message reaches the terminal as one harmless
// line: no newline, no escape sequence, no endless line, and other characters as they are.
TEST(TerminalLine, ShowsControlsAsEscapesAndCutsLongText)
{
    // text is shown with at most maxBytes bytes of it kept, and shown is the exact expected
    // result.
    struct Case {
        const char* label;
        std::string text;
        std::size_t maxBytes;
        std::string shown;
    };
    // Control bytes become \xNN, including C1 controls written as UTF-8, such as c2 9b shown as
    // \x9b. A byte in a broken sequence is escaped too. The cut cases trim to whole characters:
    // nine a's plus the two-byte ü make 11 bytes, so with a limit of 10 the ü is dropped before
    // the ellipsis.
    const Case cases[] = {
        {"plain", "settings.cpi1: '99999' is out of range", 400, "settings.cpi1: '99999' is out of range"},
        {"newline and fake line", "Ctrl+A\nlarkctl: Profile applied.", 400, "Ctrl+A\\x0alarkctl: Profile applied."},
        {"escape sequence", "\x1b[2J\x1b[31mRED", 400, "\\x1b[2J\\x1b[31mRED"},
        {"NUL and DEL", std::string("a\0b\x7f", 4), 400, "a\\x00b\\x7f"},
        {"C1 in UTF-8", "x\xc2\x9b" "31m", 400, "x\\x9b31m"},
        {"lone C1 byte", "x\x9b" "31m", 400, "x\\x9b31m"},
        {"control inside a broken sequence", "\xe0\x1b[2J", 400, "\\xe0\\x1b[2J"},
        {"accents and CJK kept", "Zurücksetzen 档位：", 400, "Zurücksetzen 档位："},
        {"cut", std::string(1000, 'a'), 10, "aaaaaaaaaa…"},
        {"cut on a character boundary", "aaaaaaaaaü", 10, "aaaaaaaaa…"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cli::terminalLine(c.text, c.maxBytes), c.shown) << c.label;
}

// The same through larkctl itself: a profile whose action carries a newline and an escape
// sequence is refused in one line that holds neither.
TEST(TerminalLine, AHostileProfileIsRefusedInOneHarmlessLine)
{
    CliRig rig;
    const CliRun run = rig.run(
        {"import", "-"},
        R"({"format": "larkctl-profile", "version": 1, "settings": {"middle-button": "Ctrl+A\nlarkctl: Profile applied.\u001b[2J"}})");
    // The expected exit code is 5 for a refused profile.
    EXPECT_EQ(run.code, 5) << run.err;
    // The only newline is the one that ends the message, so the embedded newline cannot start a
    // fake line.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << run.err;
    // The newline from the profile shows up escaped as \x0a, so its text is still there to read.
    EXPECT_NE(run.err.find("\\x0a"), std::string::npos) << run.err;
    // The mouse received no writes.
    EXPECT_EQ(rig.writes(), 0);
}
