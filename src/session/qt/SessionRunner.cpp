/*
 * Runs one MouseSession on a worker thread and reports each operation's result to this object's Qt
 * thread through queued calls. Requests go through enqueue, which counts pending work, signals
 * busy and posts a task. That task runs the session, copies its state into a Report and queues
 * deliver, which emits only what changed. Mouse events from the reader thread are also posted to
 * the worker, so the session is driven from one thread. stop() must end the event reader before
 * the worker, because the reader hands its events to the worker.
 */
#include "session/qt/SessionRunner.h"

#include <QMetaObject>

#include "device/InterfaceNameMatch.h"
#include "device/Log.h"
#include "device/MouseCommands.h"
#include "device/Sleeper.h"
#include "session/SettingsMerge.h"

namespace lark {

// What one operation left behind, copied on the worker thread for the UI thread.
struct SessionRunner::Report {
    SessionOperation operation = SessionOperation::None;
    SessionOutcome outcome = SessionOutcome::Nothing;
    bool connected = false;
    std::optional<std::uint16_t> firmwareVersion;
    // True when the session's load counter moved during this operation, whether from a read, a
    // reset or the read before a write.
    bool settingsLoaded = false;
    bool settingsApplied = false;
    // Holds the applied copy after a load or an accepted write, and the edited copy otherwise;
    // enqueue makes the choice.
    MouseSettings settings;
    MouseSettings edited;
};

namespace {

void registerTypes()
{
    // A function-local static is initialised only once, even when several runners are built on
    // different threads, so each type is registered a single time.
    static const bool registered = [] {
        qRegisterMetaType<MouseSettings>();
        qRegisterMetaType<SettingsReport>();
        qRegisterMetaType<SessionOutcome>();
        qRegisterMetaType<SessionOperation>();
        return true;
    }();
    (void)registered;
}

}  // namespace

// The session is given underway_ as its Sleeper, so its waits go through that object rather than
// through sleeper_.
SessionRunner::SessionRunner(HidBackend& backend, Sleeper& sleeper, QObject* parent)
    : QObject(parent), sleeper_(sleeper), session_(backend, underway_)
{
    registerTypes();
    // Events come on the reader's thread; the session takes them in on its own thread.
    session_.setEventHandler([this](std::uint8_t code, std::uint8_t value) {
        // The reader thread only posts here and never touches the session or its settings itself.
        worker_.post([this, code, value] {
            if (session_.stopRequested())
                return;
            // APPLY may have taken it in already, between its attempts.
            session_.takeMouseEvents();
            // The copy is taken on the worker and captured by value, so the Qt thread never reads
            // the session's model.
            const MouseSettings mouse = session_.model().appliedSettings;
            QMetaObject::invokeMethod(
                this,
                [this, code, value, mouse] {
                    // A queued call can land after stop(), so stopped_ is checked again on this
                    // object's thread.
                    if (stopped_)
                        return;
                    emit settingsReported(SettingsReport{mouse, std::nullopt});
                    emit mouseEvent(code, value);
                },
                Qt::QueuedConnection);
        });
    });
}

SessionRunner::~SessionRunner()
{
    stop();
}

void SessionRunner::stop()
{
    if (stopped_)
        return;
    stopped_ = true;
    underway_.markUnderway();  // nothing more comes: no one waits for it
    session_.requestStop();
    // Wakes a sleep that is under way, so the running operation reaches its next stop check
    // without waiting out the delay.
    sleeper_.interrupt();
    // The reader hands its events to the worker: it must end while the worker still runs.
    worker_.postAndWait([this] { session_.stopListener(); });
    worker_.stop();
    // After stop() returns early, deliver never runs to its end, so the pending count is cleared
    // here.
    pending_ = 0;
}

void SessionRunner::start()
{
    // The program may start the session before the window exists; the window asks again.
    if (startRequested_)
        return;
    // The flag is set even when enqueue then returns early after stop(), so a later start() call
    // is also a no-op.
    startRequested_ = true;
    enqueue(SessionOperation::Start, [this](MouseSession& s) {
        const SessionOutcome outcome = s.start();
        // Marked whatever the outcome, so a waitForStartUnderway caller is released even when no
        // mouse was found.
        underway_.markUnderway();
        return outcome;
    });
}

bool SessionRunner::waitForStartUnderway(std::chrono::milliseconds limit)
{
    // Returns false at once when start() was never asked for.
    return startRequested_ && underway_.waitUntilUnderway(limit);
}

void SessionRunner::apply(const MouseSettings& edited)
{
    // The edits are copied into the task, so changes the window makes afterwards do not reach this
    // write.
    enqueue(SessionOperation::Apply, [edited](MouseSession& s) {
        s.model().editedSettings = edited;
        return s.apply();
    });
}

void SessionRunner::factoryReset()
{
    enqueue(SessionOperation::FactoryReset, [](MouseSession& s) { return s.factoryReset(); });
}

void SessionRunner::readAgain()
{
    enqueue(SessionOperation::ReadAgain, [](MouseSession& s) { return s.readAgain(); });
}

void SessionRunner::readAgainKeepingEdits(const MouseSettings& edited, const MouseSettings& shownAsApplied)
{
    enqueue(SessionOperation::ReadAgain, [edited, shownAsApplied](MouseSession& s) {
        const SessionOutcome outcome = s.readAgain();
        if (outcome == SessionOutcome::Connected)
            s.model().editedSettings = mergeEdits(shownAsApplied, edited, s.model().appliedSettings);
        return outcome;
    });
}

void SessionRunner::arrival(const QString& interfaceName)
{
    const std::string name = interfaceName.toStdString();
    // Other devices come and go all the time: they never make the window busy.
    if (!isMouseInterfaceName(name))
        return;
    // Snapshot of the removal count. For example, if it reads 2 here and a removal arrives during
    // the settle time, the count becomes 3, superseded() returns true, and this arrival does
    // nothing.
    const std::uint64_t removals = removalNotices_;
    enqueue(SessionOperation::Arrival, [this, name, removals](MouseSession& s) {
        auto superseded = [this, removals] { return removalNotices_ != removals; };
        // Asked before the session call as well, so an arrival already overtaken by a removal
        // skips the settle wait.
        return superseded() ? SessionOutcome::Nothing : s.arrival(name, superseded);
    });
}

void SessionRunner::removal(const QString& interfaceName)
{
    const std::string name = interfaceName.toStdString();
    if (!isMouseInterfaceName(name))
        return;
    // Incremented on this thread before the task is queued, so any arrival still waiting sees it
    // when it asks.
    ++removalNotices_;
    enqueue(SessionOperation::Removal, [name](MouseSession& s) { return s.removal(name); });
}

void SessionRunner::runOnWorker(const std::function<void(MouseSession&)>& work)
{
    // Blocks until the work has run, which is why capturing work by reference is sound.
    worker_.postAndWait([this, &work] { work(session_); });
}

void SessionRunner::enqueue(SessionOperation operation, std::function<SessionOutcome(MouseSession&)> work)
{
    if (stopped_)
        return;
    ++pending_;
    // The busy name is that of the most recent request, even while older ones are still pending.
    busyOperation_ = operation;
    emit busyChanged(true, operation);
    worker_.post([this, operation, work = std::move(work)] {
        // Read on the worker just before the work, so only loads by this operation set
        // settingsLoaded.
        const std::uint64_t loadsBefore = session_.settingsLoads();
        Report report;
        report.operation = operation;
        log(LogCategory::App, toString(operation), " begins");
        report.outcome = work(session_);
        log(LogCategory::App, toString(operation), ": ", toString(report.outcome));
        report.connected = session_.isConnected();
        report.firmwareVersion = session_.firmwareVersion();
        // A load or an accepted write reports the applied copy, with the edits sent separately;
        // otherwise the edits are reported.
        report.settingsLoaded = session_.settingsLoads() != loadsBefore;
        report.settingsApplied = report.outcome == SessionOutcome::Applied;
        // A load's settings are what the mouse holds; edits laid over them travel apart.
        report.settings = report.settingsApplied || report.settingsLoaded ? session_.model().appliedSettings
                                                                          : session_.model().editedSettings;
        report.edited = session_.model().editedSettings;
        QMetaObject::invokeMethod(
            this, [this, report] { deliver(report); }, Qt::QueuedConnection);
    });
}

void SessionRunner::deliver(const Report& report)
{
    if (stopped_)
        return;
    // A load sends both the mouse's settings and the edits; an accepted write sends only the
    // applied copy.
    if (report.settingsLoaded)
        emit settingsReported(SettingsReport{report.settings, report.edited});
    else if (report.settingsApplied)
        emit settingsReported(SettingsReport{report.settings, std::nullopt});
    // Emits only when the version changed, so repeated reads of the same version stay silent.
    if (shownVersion_ != report.firmwareVersion) {
        shownVersion_ = report.firmwareVersion;
        const std::optional<std::uint16_t>& version = report.firmwareVersion;
        emit firmwareVersionChanged(
            version ? QString::fromStdString(firmwareVersionText(*version)) : QString(),
            version ? QString::fromStdString(firmwareVersionName(*version)) : QString());
    }
    if (shownConnected_ != report.connected) {
        shownConnected_ = report.connected;
        emit connectedChanged(report.connected);
    }
    --pending_;
    // Busy ends only with the last pending report. For example, with an apply and then a
    // read-again queued, delivering the apply leaves pending at 1 and emits busyChanged(true,
    // ReadAgain).
    if (pending_ == 0)
        busyOperation_ = SessionOperation::None;
    emit outcome(report.operation, report.outcome);
    emit busyChanged(pending_ > 0, busyOperation_);
}

}  // namespace lark
