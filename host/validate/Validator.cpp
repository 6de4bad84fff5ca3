/*
 * Turns each chosen test's plan into jobs, runs each job in a folder of its own and hands its end
 * to the test's judgement. Prepare must succeed before Run, since it makes the server, the scratch
 * folder and the program path that jobs rely on. Run goes through repetitions, bundles and tests;
 * below it, RunPlannedJob repeats a job without an item that killed it, and RunOne makes one
 * attempt and gathers the evidence from files and server. Items left out travel in the
 * BundleState, which lasts for one bundle in one repetition.
 */
#include "Validator.hpp"

#include "ChildRun.hpp"
#include "Progress.hpp"
#include "resources/HostLanguage.hpp"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>

// The process's environment; RunInProcess copies it, replaces it for the job and puts it back.
extern char** environ;

namespace orva::validate {

namespace fs = std::filesystem;

namespace {

// A job that picks items starts again without an item that crashed or
// hung, at most this many times.
constexpr int kMaxRestarts = 10;
// JobEnd::lastLines holds at most this many lines of standard output, followed by at most
// kErrorLines of standard error.
constexpr std::size_t kOutputLines = 8;
constexpr std::size_t kErrorLines = 6;

// A file that cannot be opened gives no lines, so a job that left no err.txt counts as one with no
// errors written.
std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string Tail(const std::vector<std::string>& lines, std::size_t count) {
    std::string text;
    // The start is held at 0 because the sizes are unsigned and would wrap: with a count of 8, 20
    // lines start at index 12 and 5 lines at index 0.
    for (std::size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i)
        text += lines[i] + "\n";
    return text;
}

// The sanitizers' own words, without the process number they put first.
std::vector<std::string> SanitizerLines(const std::vector<std::string>& errors) {
    std::vector<std::string> found;
    for (std::string line : errors) {
        if (line.find("ERROR: AddressSanitizer") == std::string::npos &&
            line.find("ERROR: LeakSanitizer") == std::string::npos &&
            line.find("runtime error:") == std::string::npos && line.compare(0, 9, "SUMMARY: ") != 0)
            continue;
        // "==4711==ERROR: AddressSanitizer" becomes "ERROR: AddressSanitizer": the closing == is
        // looked for from index 2, past the opening one. Without the number the same error reads
        // the same from run to run.
        if (line.compare(0, 2, "==") == 0 && line.find("==", 2) != std::string::npos)
            line = line.substr(line.find("==", 2) + 2);
        found.push_back(line);
    }
    return found;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Closed before the stream is tested, so that a failure to write out the last buffer counts
    // too.
    out.close();
    return static_cast<bool>(out);
}

} // namespace

// The result follows the catalogue, not the order of options.only, and a test named twice there
// comes once. skip wins over both other choices.
std::vector<const ValidatorTest*> ChosenTests(const ValidatorOptions& options) {
    std::vector<const ValidatorTest*> chosen;
    for (const ValidatorTest* test : Catalogue()) {
        const bool named = std::find(options.only.begin(), options.only.end(), test) != options.only.end();
        // A list in only replaces the strictness threshold: at strictness 5 a test of level 8 is
        // left out by default, but runs when it is named.
        if ((options.only.empty() ? test->level <= options.strictness : named) &&
            options.skip.count(test) == 0)
            chosen.push_back(test);
    }
    return chosen;
}

Validator::Validator(ValidatorOptions options) : options_(std::move(options)) {}

Validator::~Validator() {
    std::error_code ec;
    // An empty scratch_ means Prepare made no folder. The error_code form keeps a failed removal
    // from throwing out of the destructor.
    if (!scratch_.empty() && !options_.keepScratch)
        fs::remove_all(scratch_, ec);
}

// Stops at the first thing that fails. A scratch folder made before a later failure is already in
// scratch_, so the destructor still removes it.
bool Validator::Prepare(std::string& error) {
    server_ = std::make_unique<LoopbackUpdateServer>();
    if (!server_->Failed().empty()) {
        error = "the validator's update server: " + server_->Failed();
        return false;
    }
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp replaces the six X in place, so the string must be
    // writable and holds the folder's real name only after the call.
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/orva-validate-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        error = "cannot make a scratch folder in " + fs::path(pattern).parent_path().string();
        return false;
    }
    scratch_ = pattern;
    program_ = ThisProgram();
    if (program_.empty() && !options_.inProcess) {
        error = "cannot tell where the validator's program lies (/proc/self/exe)";
        return false;
    }
    return true;
}

// The repetition is the outer loop: bundles A and B with repeat 2 run as A, B, A, B. The
// BundleState is new each time, so an item left out in one repetition is tried again in the next.
RunReport Validator::Run(const std::function<void(const BundleRun&, const TestResult&)>& testDone,
                         const std::function<void(const BundleRun&)>& runDone) {
    RunReport report;
    report.strictness = options_.strictness;
    report.repetitions = options_.repeat;
    const std::vector<const ValidatorTest*> tests = ChosenTests(options_);
    for (int repetition = 1; repetition <= options_.repeat; ++repetition)
        for (const std::string& path : options_.bundles) {
            const auto started = std::chrono::steady_clock::now();
            BundleState bundle;
            bundle.facts = DescribeBundle(path);
            bundle.versions = VersionsFilesFor(bundle.facts.identity);
            // Seed 7 with three repetitions gives 7, 8 and 9; the 32-bit unsigned sum wraps round
            // to 0 past its maximum. Without a seed in the options bundle.seed stays empty.
            if (options_.seed)
                bundle.seed = *options_.seed + static_cast<std::uint32_t>(repetition - 1);
            // One server serves all bundles, so this bundle's files must replace the last one's
            // before its first test.
            server_->SetVersionsFile(LoopbackUpdateServer::Outcome::UpToDate, bundle.versions.upToDate);
            server_->SetVersionsFile(LoopbackUpdateServer::Outcome::UpdateAvailable,
                                     bundle.versions.updateAvailable);
            BundleRun run;
            run.bundle = path;
            run.name = fs::path(bundle.facts.path).filename().string();
            run.repetition = repetition;
            run.seed = bundle.seed;
            for (const ValidatorTest* test : tests) {
                run.tests.push_back(RunTest(*test, bundle));
                // run.tests already ends with this result, but run.seconds is set only after the
                // bundle's last test.
                testDone(run, run.tests.back());
            }
            run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            runDone(run);
            report.runs.push_back(std::move(run));
        }
    return report;
}

TestResult Validator::RunTest(const ValidatorTest& test, BundleState& bundle) {
    const auto started = std::chrono::steady_clock::now();
    TestResult result;
    result.test = &test;
    const TestPlan plan = test.Plan(options_.strictness);
    // The context is a temporary of this call. A judgement that needs it later must copy its
    // members; the facts and the server they refer to outlive the judgement.
    const std::unique_ptr<Judgement> judgement = test.Judge({bundle.facts, *server_, options_.inProcess});
    Job job;
    job.test = &test;
    job.bundle = bundle.facts.path;
    job.seed = bundle.seed;
    job.cycles = plan.cycles;
    server_->SetOutcomes(plan.serverOutcomes);
    if (plan.picksItems)
        for (const auto& [item, why] : bundle.leftOut) {
            job.leaveOut.push_back(item);
            // A note reads like "Options crashed with signal 11 (SIGSEGV) in menu-commands: left
            // out".
            result.notes.push_back(why + ": left out");
        }
    for (const JobPlan& planned : plan.jobs) {
        // A later job without an outcome of its own keeps this one, as nothing in the loop brings
        // back the plan's turn.
        if (planned.serverOutcome)
            server_->SetOutcome(*planned.serverOutcome);
        job.language = planned.language;
        job.outcome = planned.outcome;
        RunPlannedJob(test, plan, planned, bundle, *judgement, job, result);
    }
    // Conclude may still add failures or a skip reason, so the status is settled after it.
    // Failures win: a test with both is Failed.
    judgement->Conclude(result);
    result.status = !result.failures.empty()     ? TestResult::Status::Failed
                    : !result.skipReason.empty() ? TestResult::Status::Skipped
                                                 : TestResult::Status::Passed;
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return result;
}

// Makes at most kMaxRestarts runs, the first included, and has each one judged. It goes on only
// while an end names a further item to leave out.
void Validator::RunPlannedJob(const ValidatorTest& test, const TestPlan& plan, const JobPlan& planned,
                              BundleState& bundle, Judgement& judgement, Job& job, TestResult& result) {
    for (int attempt = 1; attempt <= kMaxRestarts; ++attempt) {
        JobFolder folder;
        judgement.Before();
        // Later attempts carry their number in the folder's name: menu-commands-fra, then
        // menu-commands-fra-2.
        JobEnd end =
            RunOne(job, plan, bundle,
                   attempt == 1 ? planned.label : planned.label + "-" + std::to_string(attempt), folder);
        // The folder object lasts for this turn of the loop only, so a judgement must not keep the
        // end's folder pointer.
        end.plan = &planned;
        end.folder = &folder;
        // An item already left out does not start the job again: removing it once more would
        // change nothing.
        end.leavesOut =
            plan.picksItems && !end.result && end.lastPick &&
            std::find(job.leaveOut.begin(), job.leaveOut.end(), *end.lastPick) == job.leaveOut.end();
        judgement.Judge(end, result);
        if (!end.leavesOut)
            return;
        job.leaveOut.push_back(*end.lastPick);
        // RunTest reads bundle.leftOut when a test begins, so this reaches the tests after this
        // one; the current test goes by job.leaveOut.
        if (plan.leavesOutForLater)
            bundle.leftOut[*end.lastPick] = end.lastPickName + " " + end.death + " in " + test.name;
    }
}

// A job that cannot be prepared comes back early with a death and no result, so the judgement sees
// it like any other job that did not report.
JobEnd Validator::RunOne(const Job& base, const TestPlan& plan, const BundleState& bundle,
                         const std::string& label, JobFolder& folder) {
    JobEnd end;
    char number[16];
    // Numbers like 007- make the folders sort in the order they ran. The count runs on over all
    // bundles and repetitions, so repeated labels still give different names.
    std::snprintf(number, sizeof number, "%03d-", ++jobs_);
    std::string error;
    if (!folder.Make(scratch_, number + label, error)) {
        end.death = "could not be run: " + error;
        return end;
    }
    // A copy, so that this attempt's paths do not reach the next one.
    Job job = base;
    job.savedFolder = folder.Saved();
    job.progressFile = folder.File("progress.jsonl");
    job.resultFile = folder.File("result.json");
    if (plan.watched && !options_.inProcess) {
        job.realFolder = folder.Folder();
        job.watchReport = folder.File("watch.json");
    }
    // The language as the add-on's preference, where the add-on reads it:
    // its own settings file, or the suite's (both when it cannot be told).
    if (plan.seedsPreference) {
        const std::string preference = PreferenceFile(LanguageSuffix(job.language));
        for (const std::string& name : PreferenceFileNames(bundle.facts.identity))
            WriteFile(folder.Settings() + "/" + name, preference);
    }
    // Written once the job has all its paths, since this file is what tells the child its job.
    if (!WriteJob(folder.File("job.json"), job, error)) {
        end.death = "could not be run: " + error;
        return end;
    }

    // The server's list grows over all jobs, so its length now marks where this job's requests
    // begin: with 12 before and 15 after, the last three are its own.
    const std::size_t requestsBefore = server_->Requests().size();
    ChildEnd child;
    // In this process no time limit is passed on, and an add-on that crashes takes the validator
    // with it; coming back at all counts as having exited.
    if (options_.inProcess) {
        RunInProcess(job, folder);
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
    if (ReadResult(job.resultFile, result, error))
        end.result = std::move(result);
    // The sanitizers' lines are sought in the whole of err.txt, as a long report can push its
    // first line out of the tail kept below.
    const std::vector<std::string> errors = Lines(folder.File("err.txt"));
    end.sanitizer = SanitizerLines(errors);
    end.lastLines = Tail(Lines(folder.File("out.txt")), kOutputLines) + Tail(errors, kErrorLines);
    const LastProgress progress = ReadLastProgress(job.progressFile);
    end.lastPick = progress.pick;
    end.lastPickName = progress.pickText;
    end.lastAnswer = progress.answer;
    // A result that was written wins over the way the process ended: a crash on the way out keeps
    // the findings and adds one failure, and death stays empty.
    if (end.result) {
        if (child.how == ChildEnd::How::Signalled || child.how == ChildEnd::How::TimedOut)
            end.result->findings.Fail("after the test the process did not end cleanly: " + child.Describe());
        return end;
    }
    // Each reason is worded to follow "the add-on" or an item's name, as the judgement and
    // bundle.leftOut put them together.
    switch (child.how) {
    case ChildEnd::How::TimedOut:
        // The cast drops a fraction: a limit of 2.5 reads as 2 s.
        end.death = "did not come back within " + std::to_string(static_cast<long>(options_.timeout)) +
                    " s and was stopped: it hangs";
        break;
    case ChildEnd::How::Signalled:
        // SIGABRT comes from abort(), as after a failed assertion or an uncaught exception, so it
        // is told apart from a crash.
        end.death =
            std::string(child.signal == SIGABRT ? "aborted" : "crashed") + " with " + child.Describe();
        break;
    case ChildEnd::How::Exited:
        // A sanitizer can end the process with an exit code and no signal; its first line then
        // says more than the code.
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

// Replaces state that belongs to the whole process, runs the job, and restores it in the reverse
// order. Standard error is not redirected here.
void Validator::RunInProcess(const Job& job, const JobFolder& folder) {
    // The child's environment, folder and output for the time of the job.
    std::vector<std::string> saved;
    // Copied as strings before clearenv, after which environ no longer lists them.
    for (char** entry = environ; *entry != nullptr; ++entry)
        saved.emplace_back(*entry);
    auto apply = [](const std::vector<std::string>& entries) {
        ::clearenv();
        for (const std::string& entry : entries) {
            // Splits at the first equals sign, so A=b=c sets A to b=c; an entry without one is
            // passed over.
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
    std::streambuf* const console = std::cout.rdbuf(out.rdbuf());
    const int hostLanguage = HostLanguage();
    SetHostLanguage(kInternationalLanguage);

    const JobResult result = RunJob(job);
    std::string error;
    // Goes through the file as a child's result does, so that RunOne reads both in the same way.
    WriteResult(job.resultFile, result, error);

    SetHostLanguage(hostLanguage);
    // std::cout must have its own buffer back before out is destroyed, or it would write through a
    // dead one.
    std::cout.rdbuf(console);
    fs::current_path(before, ec);
    apply(saved);
}

} // namespace orva::validate
