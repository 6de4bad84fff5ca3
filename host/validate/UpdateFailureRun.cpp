// update-failures: every command picked once while the update server
// fails in one way; nothing may report the failure as up to date, and no
// check may keep the host past its time-out.
#include "FastClock.hpp"
#include "ProcessFigures.hpp"
#include "Runs.hpp"

#include "dg/Dialog.hpp"
#include "platform/loop/RunLoop.hpp"

#include <chrono>
#include <fstream>
#include <iostream>

namespace orva::validate {

namespace {

// The kit's common table: entry 35 says that everything is up to date, 80
// that the add-on is ("ADDONNAME" standing for its name).
constexpr short kCommonStrings = 32710;
constexpr int kUpToDate = 35;
constexpr int kAddonUpToDate = 80;

// A seconds figure for a report.
std::string Seconds(double seconds) {
    // Rounds to the nearest tenth in whole numbers, for figures that are not negative: 2.96
    // becomes 30 tenths and prints as "3.0 s".
    const long tenths = static_cast<long>(seconds * 10.0 + 0.5);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s";
}

// Recognises an "up to date" message in the host's language. Entry 35 is looked for as it stands;
// entry 80 has the add-on's name in it, so only the fixed pieces around the name are looked for.
class UpToDateTexts {
public:
    UpToDateTexts(const StringResources& strings, int language) {
        const short list = static_cast<short>(kCommonStrings + language);
        if (const GS::UniString* text = strings.Find(list, kUpToDate); text != nullptr && !text->IsEmpty())
            whole_ = text->ToUTF8();
        if (const GS::UniString* text = strings.Find(list, kAddonUpToDate)) {
            const std::string pattern = text->ToUTF8();
            // Splits the pattern at each ADDONNAME. "ADDONNAME is up to date." first gives an
            // empty piece, which is dropped, then from moves to 9 and the rest, " is up to date.",
            // is kept. When no further name is found, substr takes everything to the end.
            for (std::size_t from = 0;;) {
                const std::size_t at = pattern.find("ADDONNAME", from);
                const std::string part = pattern.substr(from, at == std::string::npos ? at : at - from);
                // Pieces of up to three bytes, such as a full stop, say too little: a pattern made
                // only of those would match almost any text.
                if (part.size() > 3)
                    parts_.push_back(part);
                if (at == std::string::npos)
                    break;
                // 9 is the length of "ADDONNAME".
                from = at + 9;
            }
        }
    }
    bool Known() const { return !whole_.empty() || !parts_.empty(); }
    bool In(const std::string& text) const {
        if (!whole_.empty() && text.find(whole_) != std::string::npos)
            return true;
        // Without this, the loop below would find nothing missing and every text would count as a
        // match.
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
    ~ClockScope() { Platform::RunLoop::Main().SetClock(nullptr); }
};

} // namespace

// Runs one way of failing per job, chosen by job.outcome. The explorer picks the commands, and the
// hooks set below judge what it meets: shown texts as they appear, open connections once a command
// has settled. Failures are gathered, so one does not stop the remaining commands.
JobResult RunUpdateFailures(const Job& job) {
    JobResult result;
    Findings& found = result.findings;
    const ServerFailure* failure = nullptr;
    for (const ServerFailure& candidate : ServerFailures())
        if (job.outcome == candidate.name)
            failure = &candidate;
    if (failure == nullptr) {
        found.Fail("no such failure of the server: " + job.outcome);
        return result;
    }
    const std::string server = std::string("the server ") + failure->description;

    // Declared before the scope, so that it is destroyed after it: the run loop must have let go
    // of this clock before the clock is gone.
    FastClock clock(kUpdateClockSpeed);
    ClockScope scope(&clock);
    std::ofstream progress(job.progressFile, std::ios::app);
    CommandExplorer::Settings settings;
    settings.mode = CommandExplorer::Mode::Dismiss;
    settings.savedFolder = job.savedFolder;
    // This job does not go through languages, so the field carries the server's failure instead.
    settings.languageName = server;
    // 60 + 30 = 90 seconds on the loop's clock, so a check that ends at its own time-out has ended
    // before the wait does. At 20 times real speed that is about 4.5 real seconds.
    settings.settleSeconds = kCheckTimeOut + kCheckTimeOutGrace;
    settings.turn = 0.02;
    CommandExplorer explorer(settings, std::cout, &progress);

    HostUnderTest host(job.bundle);
    std::string error;
    if (!host.Start(&explorer, error)) {
        found.Fail("the add-on could not be started: " + error);
        result.started = false;
        return result;
    }
    const UpToDateTexts upToDate(host.Session()->Api().Strings(), host.Language());
    if (!upToDate.Known())
        found.Note(
            "the bundle has no common table: what the add-on calls “up to date” is not known, only the "
            "time-out is checked");
    // Adds a failure for a text that claims success. The same line is added once only, since one
    // window or alert may be met several times during a command.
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
        for (const dg::DialogItem& item : window.Items())
            if (item.visible)
                tell("window " + std::to_string(window.ResourceNumber()), item.text.ToUTF8());
    };
    explorer.onAlert = [&](const screen::AlertView& alert) {
        tell("an alert", alert.largeText.ToUTF8());
        tell("an alert", alert.smallText.ToUTF8());
    };
    // Counted after the start and before the first command, so that sockets the host already holds
    // are not blamed on a check.
    const std::size_t socketsAtRest = OpenSockets();
    double longest = 0.0;
    explorer.onSettled = [&](const MenuPick& pick, const CommandExplorer::SettleReport& report) {
        longest = std::max(longest, report.loopSeconds);
        // Both conditions are needed: a loop that is busy for another reason has no additional
        // socket, and an additional socket on an idle loop is not waited for.
        if (!report.idle && OpenSockets() > socketsAtRest)
            found.Fail(server + ": " + pick.Describe() + ": the host was still connected " +
                       Seconds(report.loopSeconds) +
                       " after the command (on its clock); the check's time-out is " +
                       Seconds(kCheckTimeOut));
    };
    // The hooks and the picks are in place before Serve. The hooks refer to locals of this
    // function, which therefore have to outlive the explorer's use of them.
    explorer.SetPicks(PicksOf(host, job));
    host.Serve(explorer);

    // Taken from the real steady clock, not the fast one, so the limit below is five real seconds.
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

} // namespace orva::validate
