// isolation: the add-on's commands explored in a private view of the file
// system; what it wrote anywhere but in its settings folder and the files
// it was given, and every address it asked for or opened but the
// validator's server, fail it. Where the view could not be had, it passes
// nothing: what could not be seen is skipped, never passed.
#include "CommandRun.hpp"
#include "PickingJobs.hpp"
#include "WriteSandbox.hpp"

#include <filesystem>

namespace orva::validate {

namespace {

namespace fs = std::filesystem;

class IsolationJudgement final : public PickingJudgement {
public:
    explicit IsolationJudgement(const JudgementContext& context) : context_(context) {}

    // Before each job: what is in and beside the bundle.
    void Before() override {
        const std::string& bundle = context_.bundle.path;
        bundleBefore_ = FolderSnapshot::Of(bundle, true);
        besideBefore_ = FolderSnapshot::Of(fs::path(bundle).parent_path().string(), false);
    }

    void Judge(const JobEnd& end, TestResult& result) override {
        JudgeFiles(end, result);
        // This judgement is the test's; the child's findings are its own
        // only when the add-on did not even start.
        Take(end, result, end.result && !end.result->started);
    }

    void Conclude(TestResult& result) override {
        // Never a pass on what could not be seen.
        if (!unwatched_.empty() && result.failures.empty())
            result.skipReason =
                "what the add-on writes outside the validator's scratch folder and its bundle's "
                "folder could not be watched: " +
                unwatched_ +
                ". What could be seen (those folders, its requests, the addresses it opened) "
                "showed nothing";
        else if (!unwatched_.empty())
            result.notes.push_back("files written elsewhere could not be watched: " + unwatched_);
    }

private:
    void JudgeFiles(const JobEnd& end, TestResult& result);
    // What the watch of the file system saw the add-on write outside the
    // job's folder; why it saw nothing when it could not watch (unwatched_).
    void JudgeWatch(const JobEnd& end, TestResult& result);

    JudgementContext context_;
    FolderSnapshot bundleBefore_;
    FolderSnapshot besideBefore_;
    std::string unwatched_; // why the jobs' writes could not all be seen ("" when they were)
};

void IsolationJudgement::JudgeFiles(const JobEnd& end, TestResult& result) {
    const JobFolder& folder = *end.folder;
    const std::string& bundle = context_.bundle.path;
    const LoopbackUpdateServer& server = context_.server;
    const std::vector<std::string> given = end.result ? end.result->savedFiles : std::vector<std::string>();
    for (const std::string& written : folder.WrittenOutside(given)) {
        const std::string shown = written.compare(0, 5, "home/") == 0 ? "~/" + written.substr(5) : written;
        AddUnique(result.failures, "wrote " + shown +
                                       " outside its settings folder (in the validator's scratch " +
                                       (written.compare(0, 5, "home/") == 0 ? "home)" : "folder)"));
    }
    JudgeWatch(end, result);
    for (const std::string& change : bundleBefore_.ChangesTo(FolderSnapshot::Of(bundle, true)))
        AddUnique(result.failures, "wrote into its own bundle: " + change);
    const std::string name = fs::path(bundle).filename().string();
    const fs::path parent = fs::path(bundle).parent_path();
    for (const std::string& change : besideBefore_.ChangesTo(FolderSnapshot::Of(parent.string(), false)))
        if (change.compare(0, name.size() + 1, name + " ") != 0)
            AddUnique(result.failures, "wrote beside its bundle, in " + parent.string() + ": " + change);
    for (const LoopbackUpdateServer::Request& request : end.requests)
        if (!server.Names(request))
            AddUnique(result.failures,
                      "asked for " +
                          (request.method == "CONNECT" ? "https://" + request.target : request.target) +
                          ", which is not the validator's server: a host on the network would "
                          "have reached out");
    const std::string base = server.Base();
    if (end.result)
        for (const std::string& address : end.result->openedAddresses) {
            const bool own = address.compare(0, base.size(), base) == 0 &&
                             (address.size() == base.size() ||
                              std::string("/?#").find(address[base.size()]) != std::string::npos);
            if (!own)
                AddUnique(result.failures,
                          "opened the address " + address + ", which is not on the validator's server");
        }
    result.notes.push_back(std::to_string(end.requests.size()) + " requests reached the validator's server");
}

void IsolationJudgement::JudgeWatch(const JobEnd& end, TestResult& result) {
    if (context_.inProcess) {
        unwatched_ = "--in-process runs the add-on in the validator's own process, which no private view of "
                     "the file system can hold";
        return;
    }
    const std::optional<SandboxRun> watch = ReadRunReport(end.folder->File("watch.json"));
    if (!watch) {
        // A child stopped as hanging takes its watch with it; that failure is told.
        if (end.result)
            unwatched_ = "the watch of the file system left no report";
        return;
    }
    if (!watch->watched) {
        unwatched_ = watch->refusal;
        return;
    }
    std::error_code ec;
    const fs::path own = fs::weakly_canonical(context_.bundle.path, ec);
    for (const FileChange& change : watch->changes) {
        const fs::path path = fs::weakly_canonical(change.path, ec).lexically_normal();
        const fs::path inBundle = path.lexically_relative(own);
        const std::string relative = inBundle.string();
        if (!inBundle.empty() && *inBundle.begin() != "..")
            AddUnique(result.failures,
                      "wrote into its own bundle: " + FileChange{relative, change.kind}.Describe() +
                          " (in its private view of the file system, not on the disk)");
        else if (path.parent_path() == own.parent_path())
            AddUnique(result.failures, "wrote beside its bundle, in " + own.parent_path().string() + ": " +
                                           FileChange{path.filename().string(), change.kind}.Describe() +
                                           " (in its private view of the file system, not on the disk)");
        else
            AddUnique(result.failures, "wrote " + change.Describe() +
                                           " outside its settings folder and the files it was given (in "
                                           "its private view of the file system, not on the disk)");
    }
    if (watch->changesLeftOut > 0)
        AddUnique(result.failures, "and " + std::to_string(watch->changesLeftOut) + " more files elsewhere");
    if (!watch->readOnly.empty()) {
        std::string folders;
        for (const std::string& readOnly : watch->readOnly)
            folders += (folders.empty() ? "" : ", ") + readOnly;
        AddUnique(result.notes, "read-only to the add-on, so that a write there fails rather than being "
                                "seen: " +
                                    folders);
    }
    for (const std::string& gap : watch->gaps)
        AddUnique(result.notes, "not watched: " + gap);
}

class Isolation final : public ValidatorTest {
public:
    Isolation()
        : ValidatorTest(
              "isolation", 3,
              "while its commands run the add-on creates, changes or removes no file anywhere but in "
              "its settings folder and the files it was given (it runs in a private view of the file "
              "system, which keeps all else off the disk), and asks no address but the validator's "
              "server; skipped, never passed, where the kernel refuses that view") {}

    TestPlan Plan(int strictness) const override {
        TestPlan plan = ValidatorTest::Plan(strictness);
        plan.picksItems = true;
        plan.watched = true;
        return plan;
    }
    JobResult Run(const Job& job) const override { return RunCommands(job, CommandChecks()); }
    std::unique_ptr<Judgement> Judge(const JudgementContext& context) const override {
        return std::make_unique<IsolationJudgement>(context);
    }
};

} // namespace

const ValidatorTest& IsolationTest() {
    static const Isolation test;
    return test;
}

} // namespace orva::validate
