/*
 * Drives each bundle through the chosen tests and turns what every job leaves behind into
 * failures, notes and a status. Prepare has to succeed before Run, which uses the server and
 * scratch folder it sets up. Run keeps one state per bundle and repetition; RunTest hands tests
 * that pick items to RunPickingJobs and the others straight to RunOne, which runs a single job and
 * reads its end from the files in the job's folder. Items that kill the add-on during the menu
 * commands go into that state, so later tests of the same run leave them out. Jobs run one after
 * another and share one server, so its answers are set beforehand and its request log is cut up
 * per job.
 */
#include "Validator.hpp"

#include "ChildRun.hpp"
#include "Runs.hpp"
#include "resources/HostLanguage.hpp"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>

// POSIX's array of "NAME=value" entries, ended by a null pointer; RunInProcess copies it before
// replacing the environment.
extern char** environ;

namespace orva::validate {

namespace fs = std::filesystem;

namespace {

// A settings file's name without ".cfg"; RunOne writes the language there unless the add-on is
// known to read its own file.
constexpr const char kSuiteWideSettings[] = "OrvaPlugins";
// A test that picks items starts again without an item that crashed or
// hung, at most this many times.
constexpr int kMaxRestarts = 10;
// How many of the last lines of a dead job's output and errors are kept for the report.
constexpr std::size_t kOutputLines = 8;
constexpr std::size_t kErrorLines = 6;

// A file that cannot be opened gives no lines, so a job that died before writing its progress
// reads like one that picked nothing.
std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string Tail(const std::vector<std::string>& lines, std::size_t count) {
    std::string text;
    // The sizes are unsigned, so the subtraction is made only when it cannot go below zero: 10
    // lines with a count of 8 start at index 2, 3 lines start at 0.
    for (std::size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i)
        text += lines[i] + "\n";
    return text;
}

// The sanitizers' own words, without the process number they put first.
std::vector<std::string> SanitizerLines(const std::vector<std::string>& errors) {
    std::vector<std::string> found;
    for (std::string line : errors) {
        // Stack frames and other chatter are dropped; a line stays only if it holds one of the
        // three markers or begins with "SUMMARY: ".
        if (line.find("ERROR: AddressSanitizer") == std::string::npos &&
            line.find("ERROR: LeakSanitizer") == std::string::npos &&
            line.find("runtime error:") == std::string::npos && line.compare(0, 9, "SUMMARY: ") != 0)
            continue;
        // "==4242==ERROR: …" becomes "ERROR: …". With the process number left in, the same finding
        // from two child processes would differ and AddUnique would keep both.
        if (line.compare(0, 2, "==") == 0 && line.find("==", 2) != std::string::npos)
            line = line.substr(line.find("==", 2) + 2);
        found.push_back(line);
    }
    return found;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Closing flushes the buffer, so a write that fails only at that point still shows in the
    // stream's state.
    out.close();
    return static_cast<bool>(out);
}

bool AskedForVersions(const LoopbackUpdateServer& server,
                      const std::vector<LoopbackUpdateServer::Request>& requests) {
    for (const LoopbackUpdateServer::Request& request : requests) {
        // Searched for anywhere in the target, because a request sent through a proxy carries the
        // whole URL there and not just the path.
        const std::size_t path = request.target.find(LoopbackUpdateServer::kVersionsPath);
        if (server.Names(request) && path != std::string::npos)
            return true;
    }
    return false;
}

// Keeps the order of arrival. Restarted jobs repeat the findings of the attempt before them, and
// each should be listed once.
void AddUnique(std::vector<std::string>& to, const std::string& line) {
    if (std::find(to.begin(), to.end(), line) == to.end())
        to.push_back(line);
}

// What a job's failures begin with: its language, or how the server fails.
std::string PrefixOf(const Job& job) {
    // Only the jobs of this test carry an outcome; a name that matches no known failure falls
    // through to the language.
    if (job.test == TestKind::UpdateFailures)
        for (const ServerFailure& failure : ServerFailures())
            if (job.outcome == failure.name)
                return std::string("the server ") + failure.description + ": ";
    return std::string(LanguageSuffix(job.language)) + ": ";
}

// Decides which tests RunTest gives the items left out so far. The switch there sends the same
// kinds to RunPickingJobs, so a new kind has to be added in both places.
bool PicksItems(TestKind kind) {
    return kind == TestKind::MenuCommands || kind == TestKind::TextFit || kind == TestKind::Isolation ||
           kind == TestKind::UpdateFailures;
}

} // namespace

std::vector<const TestInfo*> ChosenTests(const ValidatorOptions& options) {
    std::vector<const TestInfo*> chosen;
    for (const TestInfo& test : Catalogue()) {
        const bool named = std::find(options.only.begin(), options.only.end(), &test) != options.only.end();
        // Tests named in only run whatever their level, otherwise the strictness is the upper
        // bound: at 5, levels up to and including 5 run. A skipped test is dropped in both cases.
        // Tests are matched by address, so the options must point into the catalogue itself.
        if ((options.only.empty() ? test.level <= options.strictness : named) &&
            options.skip.count(&test) == 0)
            chosen.push_back(&test);
    }
    return chosen;
}

Validator::Validator(ValidatorOptions options) : options_(std::move(options)) {}

// scratch_ is set only after the folder was made, so a failed Prepare leaves nothing to remove.
// The error code keeps remove_all from throwing out of the destructor.
Validator::~Validator() {
    std::error_code ec;
    if (!scratch_.empty() && !options_.keepScratch)
        fs::remove_all(scratch_, ec);
}

bool Validator::Prepare(std::string& error) {
    server_ = std::make_unique<LoopbackUpdateServer>();
    if (!server_->Failed().empty()) {
        error = "the validator's update server: " + server_->Failed();
        return false;
    }
    // An empty TMPDIR counts as unset; taken literally it would put the folder in the root
    // directory.
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/orva-validate-XXXXXX";
    // mkdtemp writes the unique name over the X's in place, so it needs the writable buffer, and
    // pattern holds the real path afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        error = "cannot make a scratch folder in " + fs::path(pattern).parent_path().string();
        return false;
    }
    scratch_ = pattern;
    program_ = ThisProgram();
    // Only child processes are started from this path, so a run in this process can do without it.
    if (program_.empty() && !options_.inProcess) {
        error = "cannot tell where the validator's program lies (/proc/self/exe)";
        return false;
    }
    return true;
}

RunReport Validator::Run(const std::function<void(const BundleRun&, const TestResult&)>& testDone,
                         const std::function<void(const BundleRun&)>& runDone) {
    RunReport report;
    report.strictness = options_.strictness;
    report.repetitions = options_.repeat;
    const std::vector<const TestInfo*> tests = ChosenTests(options_);
    // Repetitions are the outer loop: every bundle is run once before the first is run again.
    for (int repetition = 1; repetition <= options_.repeat; ++repetition)
        for (const std::string& path : options_.bundles) {
            const auto started = std::chrono::steady_clock::now();
            // Made anew for each repetition, so an item that crashed in one is tried again in the
            // next.
            BundleState bundle;
            bundle.facts = DescribeBundle(path);
            bundle.versions = VersionsFilesFor(bundle.facts.identity);
            // Repetition 1 uses the seed itself: seed 7 gives 9 in repetition 3. Without a seed
            // the field stays empty.
            if (options_.seed)
                bundle.seed = *options_.seed + static_cast<std::uint32_t>(repetition - 1);
            // The server outlives the bundle, so the versions files of the bundle before must be
            // replaced before any test runs.
            server_->SetVersionsFile(LoopbackUpdateServer::Outcome::UpToDate, bundle.versions.upToDate);
            server_->SetVersionsFile(LoopbackUpdateServer::Outcome::UpdateAvailable,
                                     bundle.versions.updateAvailable);
            BundleRun run;
            run.bundle = path;
            run.name = fs::path(bundle.facts.path).filename().string();
            run.repetition = repetition;
            run.seed = bundle.seed;
            for (const TestInfo* test : tests) {
                // The result is stored before testDone is called, and main relies on it: a run
                // holding exactly one test tells it to print the bundle's header.
                run.tests.push_back(RunTest(*test, bundle));
                testDone(run, run.tests.back());
            }
            // Set before runDone, which reads the finished run; the run is moved into the report
            // only after that.
            run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            runDone(run);
            report.runs.push_back(std::move(run));
        }
    return report;
}

TestResult Validator::RunTest(const TestInfo& test, BundleState& bundle) {
    const auto started = std::chrono::steady_clock::now();
    TestResult result;
    result.test = &test;
    Job job;
    job.test = test.kind;
    job.bundle = bundle.facts.path;
    job.seed = bundle.seed;
    job.cycles = LoadCyclesAt(options_.strictness);
    using Outcome = LoopbackUpdateServer::Outcome;
    // Checks for updates in the commands meet each answer in turn.
    server_->SetOutcomes({Outcome::UpdateAvailable, Outcome::UpToDate, Outcome::NotFound});
    // menu-commands is left out here because it is the test that fills leftOut; the others start
    // from what it found.
    if (PicksItems(test.kind) && test.kind != TestKind::MenuCommands)
        for (const auto& [item, why] : bundle.leftOut) {
            job.leaveOut.push_back(item);
            result.notes.push_back(why + ": left out");
        }
    bool asked = false;
    switch (test.kind) {
    case TestKind::MenuCommands:
    case TestKind::TextFit:
        // One job object serves all languages, so an item that crashed in the first is not picked
        // in those that follow.
        for (int language = 0; language < kLanguageCount; ++language) {
            job.language = language;
            RunPickingJobs(test, bundle, job, std::string(test.name) + "-" + LanguageSuffix(language), result,
                           asked);
        }
        break;
    case TestKind::Isolation:
        RunPickingJobs(test, bundle, job, test.name, result, asked);
        break;
    case TestKind::UpdateFailures:
        for (const ServerFailure& failure : ServerFailures()) {
            // Replaces the rotation set above with one fixed answer for all of this failure's
            // jobs; the name in the job lets PrefixOf find its description.
            server_->SetOutcome(failure.outcome);
            job.outcome = failure.name;
            RunPickingJobs(test, bundle, job, std::string(test.name) + "-" + failure.name, result, asked);
        }
        // Without such a request the server's failures were never met, so a pass would mean
        // nothing. A failure found on the way matters more than the skip.
        if (!asked && result.failures.empty())
            result.skipReason = "no command asked the update server for its versions file";
        break;
    default: {
        JobFolder folder;
        Job ran;
        const JobEnd end = RunOne(job, bundle, test.name, folder, ran);
        if (end.result) {
            result.failures = end.result->findings.failures;
            result.notes.insert(result.notes.end(), end.result->findings.notes.begin(),
                                end.result->findings.notes.end());
        } else {
            // Each death text is written to follow "the add-on", so it starts with a verb.
            result.failures.push_back("the add-on " + end.death);
            result.output = end.lastLines;
        }
        // Sanitizer findings become failures of their own only when the job reported; otherwise
        // the death is already the failure.
        for (const std::string& line : end.sanitizer)
            if (end.result)
                AddUnique(result.failures, "the sanitizers reported: " + line);
        break;
    }
    }
    // A failure outranks a skip, and a skip outranks a pass.
    result.status = !result.failures.empty()     ? TestResult::Status::Failed
                    : !result.skipReason.empty() ? TestResult::Status::Skipped
                                                 : TestResult::Status::Passed;
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return result;
}

// Runs the job until it reports a result. After a death the last item picked is blamed, added to
// the job's leaveOut and the job is started again without it, up to kMaxRestarts attempts. The
// caller's job is changed on purpose, so its next jobs inherit the list.
void Validator::RunPickingJobs(const TestInfo& test, BundleState& bundle, Job& job, const std::string& label,
                               TestResult& result, bool& asked) {
    const std::string prefix = PrefixOf(job);
    for (int attempt = 1; attempt <= kMaxRestarts; ++attempt) {
        JobFolder folder;
        const std::string bundleParent = fs::path(bundle.facts.path).parent_path().string();
        // Taken afresh before each attempt, so JudgeIsolation sees only the changes made during
        // that attempt.
        const FolderSnapshot bundleBefore = FolderSnapshot::Of(bundle.facts.path, true);
        const FolderSnapshot besideBefore = FolderSnapshot::Of(bundleParent, false);
        Job ran;
        const JobEnd end =
            RunOne(job, bundle, attempt == 1 ? label : label + "-" + std::to_string(attempt), folder, ran);
        // Collected over all attempts and all of the caller's jobs: one request is enough to keep
        // update-failures from being skipped.
        asked |= AskedForVersions(*server_, end.requests);
        // Judged before looking at the result, since an add-on that crashed may have written files
        // or sent requests first.
        if (test.kind == TestKind::Isolation)
            JudgeIsolation(folder, end, bundleBefore, besideBefore, bundle, result);
        if (end.result) {
            // isolation judges the job here; the child's findings are its own
            // only when the add-on did not even start.
            if (test.kind != TestKind::Isolation || !end.result->started)
                for (const std::string& failure : end.result->findings.failures)
                    AddUnique(result.failures, failure);
            for (const std::string& note : end.result->findings.notes)
                AddUnique(result.notes, note);
            for (const std::string& line : end.sanitizer)
                AddUnique(result.failures, prefix + "the sanitizers reported: " + line);
            return;
        }
        const std::string where = end.lastPick ? end.lastPickName : "while the add-on started or ended";
        // False when nothing was picked or the item was already left out. Starting again would
        // then repeat the same job unchanged, so the loop ends.
        const bool leaveOut = end.lastPick && std::find(job.leaveOut.begin(), job.leaveOut.end(),
                                                        *end.lastPick) == job.leaveOut.end();
        AddUnique(result.failures, prefix + where + ": the add-on " + end.death +
                                       (leaveOut ? "; the item is left out from here on" : ""));
        // The output of the first death is kept; later attempts do not replace it.
        if (result.output.empty())
            result.output = end.lastLines;
        if (!leaveOut)
            return;
        job.leaveOut.push_back(*end.lastPick);
        // Only menu-commands shares its findings with later tests; the other tests keep theirs in
        // a job that ends with them.
        if (test.kind == TestKind::MenuCommands)
            bundle.leftOut[*end.lastPick] = end.lastPickName + " " + end.death + " in menu-commands";
    }
}

// Runs one job and gathers its end from the result, progress and output files. The folder and the
// completed job are handed back through the last two parameters, because the caller still inspects
// the folder afterwards. A job that cannot be set up returns with only its death set, which also
// stops RunPickingJobs from starting again.
Validator::JobEnd Validator::RunOne(const Job& base, const BundleState& bundle, const std::string& label,
                                    JobFolder& folder, Job& job) {
    JobEnd end;
    char number[16];
    // The counter runs across all bundles and repetitions, so folders with the same label stay
    // apart: job 7 gets "007-" before its label.
    std::snprintf(number, sizeof number, "%03d-", ++jobs_);
    std::string error;
    if (!folder.Make(scratch_, number + label, error)) {
        end.death = "could not be run: " + error;
        return end;
    }
    job = base;
    job.savedFolder = folder.Saved();
    job.progressFile = folder.File("progress.txt");
    job.resultFile = folder.File("result.json");
    // The language as the add-on's preference, where the add-on reads it:
    // its own settings file, or the suite's (both when it cannot be told).
    if (job.test == TestKind::MenuCommands || job.test == TestKind::TextFit) {
        const AddonIdentity& identity = bundle.facts.identity;
        const std::string preference = PreferenceFile(LanguageSuffix(job.language));
        // With ownLanguage unknown both conditions hold; true writes only the add-on's file, false
        // only the suite's.
        if (identity.ownLanguage.value_or(true))
            WriteFile(folder.Settings() + "/" + identity.settingsFile + ".cfg", preference);
        if (!identity.ownLanguage.value_or(false))
            WriteFile(folder.Settings() + "/" + kSuiteWideSettings + ".cfg", preference);
    }
    if (!WriteJob(folder.File("job.json"), job, error)) {
        end.death = "could not be run: " + error;
        return end;
    }

    // The server's log covers all jobs so far. With 12 requests before and 15 after, the last 3
    // belong to this job.
    const std::size_t requestsBefore = server_->Requests().size();
    ChildEnd child;
    if (options_.inProcess) {
        RunInProcess(job, folder);
        // There is no process end to look at, so the result file alone decides how the job went.
        child.how = ChildEnd::How::Exited;
    } else {
        ChildSpec spec;
        spec.program = program_;
        spec.arguments = {"--child", folder.File("job.json")};
        spec.environment = folder.Environment(server_->Base());
        spec.folder = folder.Home();
        spec.output = folder.File("out.txt");
        spec.errors = folder.File("err.txt");
        spec.timeLimit = options_.timeout;
        child = RunChild(spec);
    }
    const std::vector<LoopbackUpdateServer::Request> requests = server_->Requests();
    end.requests.assign(requests.begin() +
                            static_cast<std::ptrdiff_t>(std::min(requestsBefore, requests.size())),
                        requests.end());

    JobResult result;
    // The result is written once the test is over, so a missing or unreadable one means the job
    // died before that.
    if (ReadResult(job.resultFile, result, error))
        end.result = std::move(result);
    const std::vector<std::string> errors = Lines(folder.File("err.txt"));
    end.sanitizer = SanitizerLines(errors);
    end.lastLines = Tail(Lines(folder.File("out.txt")), kOutputLines) + Tail(errors, kErrorLines);
    const std::vector<std::string> progress = Lines(job.progressFile);
    if (!progress.empty()) {
        // "pick PLACE ITEM menu 32501 “…” item 2 “…”"
        const std::string& last = progress.back();
        // For "pick 2 5 menu 32501 …" the spaces lie at 4, 6 and 8: the pick is (2, 5) and its
        // name starts at 9 with "menu". atoi stops at the space after each number.
        const std::size_t first = last.find(' ');
        const std::size_t second = last.find(' ', first + 1);
        const std::size_t third = last.find(' ', second + 1);
        if (last.compare(0, 5, "pick ") == 0 && third != std::string::npos) {
            end.lastPick = std::make_pair(static_cast<short>(std::atoi(last.c_str() + first + 1)),
                                          static_cast<short>(std::atoi(last.c_str() + second + 1)));
            end.lastPickName = last.substr(third + 1);
        }
    }
    if (end.result) {
        // A crash or hang after the result was written, as while the add-on is unloaded, is added
        // to the findings instead of replacing them. An exit status is not judged here; sanitizer
        // lines reach the failures through the callers.
        if (child.how == ChildEnd::How::Signalled || child.how == ChildEnd::How::TimedOut)
            end.result->findings.Fail("after the test the process did not end cleanly: " + child.Describe());
        return end;
    }
    switch (child.how) {
    case ChildEnd::How::TimedOut:
        end.death = "did not come back within " + std::to_string(static_cast<long>(options_.timeout)) +
                    " s and was stopped: it hangs";
        break;
    case ChildEnd::How::Signalled:
        // An abort is told apart because it is the process ending itself, as after a failed
        // assertion or an uncaught exception.
        end.death =
            std::string(child.signal == SIGABRT ? "aborted" : "crashed") + " with " + child.Describe();
        break;
    case ChildEnd::How::Exited:
        // By default the sanitizers on Linux end a process with an exit status and not a signal,
        // so their words are what shows that such an exit was a crash.
        end.death = !end.sanitizer.empty()
                        ? "crashed: " + end.sanitizer.front()
                        : "ended the process (" + child.Describe() + ") before the test was done";
        break;
    case ChildEnd::How::NotStarted:
        end.death = "could not be run: " + child.error;
        break;
    }
    return end;
}

void Validator::RunInProcess(const Job& job, const JobFolder& folder) {
    // The child's environment, folder and output for the time of the job.
    std::vector<std::string> saved;
    // Copied as strings, since clearenv and setenv would invalidate the entries themselves.
    for (char** entry = environ; *entry != nullptr; ++entry)
        saved.emplace_back(*entry);
    // Clears first, so variables of the validator that the new list lacks do not reach the job.
    // Entries are split at the first "=", so "A=b=c" sets A to "b=c".
    auto apply = [](const std::vector<std::string>& entries) {
        ::clearenv();
        for (const std::string& entry : entries) {
            const std::size_t equals = entry.find('=');
            if (equals != std::string::npos)
                ::setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
        }
    };
    apply(folder.Environment(server_->Base()));
    std::error_code ec;
    const fs::path before = fs::current_path(ec);
    fs::current_path(folder.Home(), ec);
    std::ofstream out(folder.File("out.txt"));
    // Redirects std::cout only; the error stream stays where it was. The old buffer must be put
    // back before out is destroyed, or std::cout would keep a dangling pointer.
    std::streambuf* const console = std::cout.rdbuf(out.rdbuf());
    const int hostLanguage = HostLanguage();
    SetHostLanguage(kInternationalLanguage);

    const JobResult result = RunJob(job);
    std::string error;
    // RunOne reads this file back just as it does a child's, so a failed write looks like a job
    // that never reported.
    WriteResult(job.resultFile, result, error);

    // Undone in the reverse order of the setup, with the saved environment last.
    SetHostLanguage(hostLanguage);
    std::cout.rdbuf(console);
    fs::current_path(before, ec);
    apply(saved);
}

// Compares the state after an attempt with the snapshots from before it and adds a failure for
// each file, request or opened address that went astray. It works on an attempt that died too,
// with less to go on.
void Validator::JudgeIsolation(const JobFolder& folder, const JobEnd& end, const FolderSnapshot& bundleBefore,
                               const FolderSnapshot& besideBefore, const BundleState& bundle,
                               TestResult& result) {
    // Saved files and opened addresses are known only from a result; after a death both checks
    // have nothing to draw on.
    const std::vector<std::string> given = end.result ? end.result->savedFiles : std::vector<std::string>();
    for (const std::string& written : folder.WrittenOutside(given)) {
        // The home folder is shown as "~": "home/a/b" becomes "~/a/b".
        const std::string shown = written.compare(0, 5, "home/") == 0 ? "~/" + written.substr(5) : written;
        AddUnique(result.failures, "wrote " + shown +
                                       " outside its settings folder (in the validator's scratch " +
                                       (written.compare(0, 5, "home/") == 0 ? "home)" : "folder)"));
    }
    for (const std::string& change : bundleBefore.ChangesTo(FolderSnapshot::Of(bundle.facts.path, true)))
        AddUnique(result.failures, "wrote into its own bundle: " + change);
    const std::string name = fs::path(bundle.facts.path).filename().string();
    const fs::path parent = fs::path(bundle.facts.path).parent_path();
    // Changes to the bundle's own entry are covered by the check above. The space in the
    // comparison keeps a neighbour whose name merely begins with the bundle's name from being
    // passed over.
    for (const std::string& change : besideBefore.ChangesTo(FolderSnapshot::Of(parent.string(), false)))
        if (change.compare(0, name.size() + 1, name + " ") != 0)
            AddUnique(result.failures, "wrote beside its bundle, in " + parent.string() + ": " + change);
    for (const LoopbackUpdateServer::Request& request : end.requests)
        if (!server_->Names(request))
            AddUnique(result.failures,
                      "asked for " +
                          (request.method == "CONNECT" ? "https://" + request.target : request.target) +
                          ", which is not the validator's server: a host on the network would "
                          "have reached out");
    const std::string base = server_->Base();
    if (end.result)
        for (const std::string& address : end.result->openedAddresses) {
            // A matching start is not enough: a base ending in port 80 would also match port 8080.
            // The address must end there or go on with "/", "?" or "#".
            const bool own = address.compare(0, base.size(), base) == 0 &&
                             (address.size() == base.size() ||
                              std::string("/?#").find(address[base.size()]) != std::string::npos);
            if (!own)
                AddUnique(result.failures,
                          "opened the address " + address + ", which is not on the validator's server");
        }
    // One note per attempt, so a test that was started again carries several.
    result.notes.push_back(std::to_string(end.requests.size()) + " requests reached the validator's server");
}

} // namespace orva::validate
