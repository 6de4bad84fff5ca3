// update-failures: every command picked once while the update server
// fails in one way; nothing may report the failure as up to date, and no
// check may keep the host past its time-out.
#include "CommandRun.hpp"
#include "FastClock.hpp"
#include "PickingJobs.hpp"
#include "ProcessFigures.hpp"

#include "dg/Dialog.hpp"
#include "platform/loop/RunLoop.hpp"

#include <chrono>
#include <fstream>
#include <iostream>

namespace orva::validate {

namespace {

// How the update server fails, one job each.
struct ServerFailure {
    // Also the key by which Run finds this row again, so the names in the table must differ from
    // each other.
    const char* name; // the job's outcome
    LoopbackUpdateServer::Outcome outcome;
    const char* description; // "answering 404"
    // Once it has answered what it will, nothing more comes: the host's
    // clock leaps over its waits, to its own time-out at once.
    bool saysNothingMore;
};
// Plan makes one job of each row. Only the silent server sets the last flag, so only its run lets
// the clock leap; the other runs go through their waits at kUpdateClockSpeed.
const ServerFailure kServerFailures[] = {
    {"not-found", LoopbackUpdateServer::Outcome::NotFound, "answering 404", false},
    {"reset", LoopbackUpdateServer::Outcome::Reset, "resetting the connection", false},
    {"silent", LoopbackUpdateServer::Outcome::Silent, "never answering", true},
    {"huge-body", LoopbackUpdateServer::Outcome::HugeBody, "sending a 32 MiB body", false},
};

// The update check's time-out on the run loop's clock, and how much faster
// than real time that clock runs here.
constexpr double kCheckTimeOut = 60.0;
// Added to the time-out for the wait after a command: 60 + 30 = 90 seconds on the loop's clock,
// which at twenty times real speed are 4.5 real seconds.
constexpr double kCheckTimeOutGrace = 30.0;
constexpr double kUpdateClockSpeed = 20.0;

// The kit's common table: entry 35 says that everything is up to date, 80
// that the add-on is ("ADDONNAME" standing for its name).
constexpr short kCommonStrings = 32710;
constexpr int kUpToDate = 35;
constexpr int kAddonUpToDate = 80;

// A seconds figure for a report.
std::string Seconds(double seconds) {
    // Rounds to the nearest tenth by adding a half before the cut: 61.26 gives 612.6 + 0.5 =
    // 613.1, so 613 and "61.3 s". This works for figures of zero or more, which is what the waits
    // measured here are.
    const long tenths = static_cast<long>(seconds * 10.0 + 0.5);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s";
}

// Recognises the add-on's own wording for "up to date" in one language. Entry 35 is looked for as
// a whole; entry 80 holds a placeholder whose replacement is not known here, so only the text
// around it is looked for.
class UpToDateTexts {
public:
    UpToDateTexts(const StringResources& strings, int language) {
        const short list = static_cast<short>(kCommonStrings + language);
        if (const GS::UniString* text = strings.Find(list, kUpToDate); text != nullptr && !text->IsEmpty())
            whole_ = text->ToUTF8();
        if (const GS::UniString* text = strings.Find(list, kAddonUpToDate)) {
            const std::string pattern = text->ToUTF8();
            // Cuts the pattern at each placeholder. "ADDONNAME is current" gives an empty piece,
            // which is dropped, and " is current", which is kept.
            for (std::size_t from = 0;;) {
                const std::size_t at = pattern.find("ADDONNAME", from);
                const std::string part = pattern.substr(from, at == std::string::npos ? at : at - from);
                // Pieces of three bytes or fewer, such as a lone full stop, would be found in
                // almost any text and prove nothing.
                if (part.size() > 3)
                    parts_.push_back(part);
                if (at == std::string::npos)
                    break;
                // 9 is the length of "ADDONNAME".
                from = at + 9;
            }
        }
    }
    // False when the bundle has neither entry, or only pieces too short to keep; In then returns
    // false for every text.
    bool Known() const { return !whole_.empty() || !parts_.empty(); }
    bool In(const std::string& text) const {
        if (!whole_.empty() && text.find(whole_) != std::string::npos)
            return true;
        // Without this the loop below would find nothing missing and call every text a match.
        if (parts_.empty())
            return false;
        // All pieces must occur, but their order is not checked.
        for (const std::string& part : parts_)
            if (text.find(part) == std::string::npos)
                return false;
        return true;
    }

private:
    std::string whole_;
    std::vector<std::string> parts_;
};

// The loop's clock back to the steady one however the run ends.
struct ClockScope {
    explicit ClockScope(const Platform::Clock* clock) { Platform::RunLoop::Main().SetClock(clock); }
    // A null clock puts the loop back on its steady one.
    ~ClockScope() { Platform::RunLoop::Main().SetClock(nullptr); }
};

// One request is enough, if it was meant for this server and has the versions path anywhere in its
// target.
bool AskedForVersions(const LoopbackUpdateServer& server,
                      const std::vector<LoopbackUpdateServer::Request>& requests) {
    for (const LoopbackUpdateServer::Request& request : requests) {
        const std::size_t path = request.target.find(LoopbackUpdateServer::kVersionsPath);
        if (server.Names(request) && path != std::string::npos)
            return true;
    }
    return false;
}

// A test that never met a check for updates passed nothing.
class AskedJudgement final : public PickingJudgement {
public:
    explicit AskedJudgement(const LoopbackUpdateServer& server) : server_(server) {}
    void Judge(const JobEnd& end, TestResult& result) override {
        // Gathered over all jobs: a single job that saw the request is enough to keep the whole
        // test from being skipped.
        asked_ |= AskedForVersions(server_, end.requests);
        Take(end, result, true);
    }
    void Conclude(TestResult& result) override {
        // Failures come first: a test that has found some is not turned into a skipped one, even
        // if no command asked for the versions file.
        if (!asked_ && result.failures.empty())
            result.skipReason = "no command asked the update server for its versions file";
    }

private:
    // Held by reference, so the server must outlive the judgement.
    const LoopbackUpdateServer& server_;
    bool asked_ = false;
};

// Plan writes one job for each way of failing, Run carries one of them out, and Judge supplies the
// object that weighs the requests the server received during all of them.
class UpdateFailures final : public ValidatorTest {
public:
    UpdateFailures()
        : ValidatorTest(
              "update-failures", 5,
              "an update server answering 404, resetting, never answering or sending a huge body is "
              "never reported as up to date and keeps the host no longer than the check's time-out") {}

    TestPlan Plan(int /*strictness*/) const override {
        TestPlan plan;
        plan.picksItems = true;
        for (const ServerFailure& failure : kServerFailures) {
            JobPlan job;
            job.label = std::string(name) + "-" + failure.name;
            // Gives, for the first row, "the server answering 404: ".
            job.prefix = std::string("the server ") + failure.description + ": ";
            job.outcome = failure.name;
            job.serverOutcome = failure.outcome;
            plan.jobs.push_back(job);
        }
        return plan;
    }
    JobResult Run(const Job& job) const override;
    std::unique_ptr<Judgement> Judge(const JudgementContext& context) const override {
        return std::make_unique<AskedJudgement>(context.server);
    }
};

} // namespace

// Starts the add-on under a fast clock, hooks three callbacks into the explorer, lets it go
// through the picks and then times the ending. The callbacks do the judging while Serve runs; they
// hold references to locals of this function, so they must not be called after it returns.
JobResult UpdateFailures::Run(const Job& job) const {
    JobResult result;
    Findings& found = result.findings;
    const ServerFailure* failure = nullptr;
    for (const ServerFailure& candidate : kServerFailures)
        if (job.outcome == candidate.name)
            failure = &candidate;
    // The outcome comes in as text, so one that matches no row is reported instead of being run as
    // some other failure.
    if (failure == nullptr) {
        found.Fail("no such failure of the server: " + job.outcome);
        return result;
    }
    const std::string server = std::string("the server ") + failure->description;

    // The order of these declarations matters: locals go in reverse, so the host goes first, then
    // the scope takes the clock off the loop, and only then does the clock itself go.
    FastClock clock(kUpdateClockSpeed);
    ClockScope scope(&clock);
    std::ofstream progress(job.progressFile, std::ios::app);
    CommandExplorer::Settings settings;
    settings.mode = CommandExplorer::Mode::Dismiss;
    settings.savedFolder = job.savedFolder;
    settings.languageName = server;
    // Longer than the check's own time-out, so that a check which gives up in time has settled
    // before the wait ends.
    settings.settle.seconds = kCheckTimeOut + kCheckTimeOutGrace;
    settings.settle.turn = 0.02;
    if (failure->saysNothingMore)
        settings.settle.leapingClock = &clock;
    CommandExplorer explorer(settings, std::cout, &progress);

    HostUnderTest host(job.bundle);
    std::string error;
    if (!host.Start(&explorer, error)) {
        // started tells this apart from a run that began and found something.
        found.Fail("the add-on could not be started: " + error);
        result.started = false;
        return result;
    }
    // Needs the started host, for its session's strings and its language.
    const UpToDateTexts upToDate(host.Session()->Api().Strings(), host.Language());
    if (!upToDate.Known())
        found.Note(
            "the bundle has no common table: what the add-on calls “up to date” is not known, only the "
            "time-out is checked");
    // Shared by windows and alerts. The line names the pick under way, if there is one, and the
    // same line is reported once however often the text is shown.
    auto tell = [&](const std::string& where, const std::string& text) {
        if (!upToDate.In(text))
            return;
        const MenuPick* pick = explorer.Current();
        const std::string line = server + ": " + (pick != nullptr ? pick->Describe() + ": " : "") + where +
                                 " says “" + text + "”: a failed check reported as up to date";
        if (std::find(found.failures.begin(), found.failures.end(), line) == found.failures.end())
            found.Fail(line);
    };
    explorer.onWindowShown = [&](const dg::Dialog& window) {
        // Hidden items are passed over: a dialog may hold the text ready without the user seeing
        // it.
        for (const dg::DialogItem& item : window.Items())
            if (item.visible)
                tell("window " + std::to_string(window.ResourceNumber()), item.text.ToUTF8());
    };
    explorer.onAlert = [&](const screen::AlertView& alert) {
        tell("an alert", alert.largeText.ToUTF8());
        tell("an alert", alert.smallText.ToUTF8());
    };
    // Taken after the start and before the first command, so sockets the add-on already holds open
    // are not blamed on a check.
    const std::size_t socketsAtRest = OpenSockets();
    double longest = 0.0;
    explorer.onSettled = [&](const MenuPick& pick, const SettleReport& report) {
        longest = std::max(longest, report.loopSeconds);
        // Both conditions are needed: still being busy without an additional socket is no hanging
        // check, and an additional socket on an idle host is not one either.
        if (!report.idle && OpenSockets() > socketsAtRest)
            found.Fail(server + ": " + pick.Describe() + ": the host was still connected " +
                       Seconds(report.loopSeconds) +
                       " after the command (on its clock); the check's time-out is " +
                       Seconds(kCheckTimeOut));
    };
    explorer.SetPicks(PicksOf(host, job));
    host.Serve(explorer);

    // Measured in real time on the steady clock, unlike the waits above, which are in the loop's
    // seconds.
    const auto ending = std::chrono::steady_clock::now();
    host.End();
    const double ended = std::chrono::duration<double>(std::chrono::steady_clock::now() - ending).count();
    if (ended > 5.0)
        found.Fail(server + ": ending the add-on took " + Seconds(ended));
    result.picks = explorer.Picks();
    found.Note(server + ": the longest wait after a command was " + Seconds(longest) +
               " on the host's clock");
    return result;
}

// The one instance is made at the first call and lives until the program ends.
const ValidatorTest& UpdateFailuresTest() {
    static const UpdateFailures test;
    return test;
}

} // namespace orva::validate
