// orva-validate: loads each add-on bundle given in hosts of its own, one
// child process per test, exercises everything the add-on offers in every
// language, survives whatever the add-on does, and reports pass or fail per
// test as text, JUnit XML and JSON. Its texts are in international English:
// it is a tool for the suite's developers.
#include "AddonsFolder.hpp"
#include "Job.hpp"
#include "Reports.hpp"
#include "StandardOutput.hpp"
#include "TestCatalogue.hpp"
#include "Validator.hpp"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace orva::validate;

// The same numbers are spelled out in the --help footer, so the two change together. When a run
// both has a failed test and cannot write a report, kExitCannot wins over kExitFailed.
enum ExitCode {
    kExitPassed = 0,
    kExitFailed = 1, // a test failed
    kExitUsage = 2,  // a wrong command line
    kExitCannot = 3, // the validator could not run (its server, its scratch folder, a report)
};

// The two literals are joined by the compiler, so ORVA_VALIDATE_VERSION has to be defined as a
// quoted string by the build. --version, the first line of a run and the version field of the
// reports share this one text.
constexpr const char kVersion[] = "orva-validate " ORVA_VALIDATE_VERSION;

// Joins the catalogue's names in its own order. The separator goes in front of a name once
// something is already in the string, so two names give "a, b" with nothing trailing, and an empty
// catalogue gives an empty string.
std::string TestNames() {
    std::string names;
    for (const ValidatorTest* test : Catalogue())
        names += (names.empty() ? "" : ", ") + std::string(test->name);
    return names;
}

// The work of one child process: a job file in, a result file out.
int RunChildJobFile(const std::string& path) {
    // A job that cannot be read ends with kExitCannot before anything is run; otherwise the exit
    // status is whatever RunChildJob returns.
    Job job;
    std::string error;
    if (!ReadJob(path, job, error)) {
        std::cerr << "orva-validate: " << error << '\n';
        return kExitCannot;
    }
    return RunChildJob(job);
}

// Appends the tests in the order named, and a name given twice is appended twice. It stops at the
// first unknown name, with the tests found before it already in the list, so a caller must drop
// the list on false. No names at all is a success that leaves the list as it was.
bool TestsNamed(const std::vector<std::string>& names, const char* option,
                std::vector<const ValidatorTest*>& tests) {
    for (const std::string& name : names) {
        const ValidatorTest* test = FindTest(name);
        if (test == nullptr) {
            std::cerr << "orva-validate: " << option << ": no test is called “" << name << "” ("
                      << TestNames() << ")\n";
            return false;
        }
        tests.push_back(test);
    }
    return true;
}

// The run; main checks what it wrote.
int Run(int argc, char** argv) {
    CLI::App app(
        "Validates add-on bundles of the OrvaSuite: each test runs in a fresh host in a child process of "
        "its own, with a settings folder and a home of its own and the validator's loopback server as "
        "its update server, web site and proxy.",
        "orva-validate");
    ValidatorOptions options;
    std::vector<std::string> tests;
    std::vector<std::string> skips;
    std::string junit;
    std::string json;
    std::string childJob;
    // Parsed into a plain number first and copied to the options only when --seed was given, so
    // that --seed 0 is told apart from no seed.
    std::uint32_t seed = 0;
    bool listTests = false;
    app.set_version_flag("--version", kVersion, "print the validator's version and end");
    std::vector<std::string> paths;
    app.add_option(
           "BUNDLE", paths,
           "the add-on bundles (folders NAME.bundle) to validate, or add-ons folders: every bundle in "
           "them, as orva-host --addon takes them")
        ->type_name("");
    app.add_option(
           "--strictness", options.strictness,
           "1 to 10: which tests run by default (each has a level, --list-tests shows it) and how many "
           "load cycles load-cycles makes (50 up to 5, 500 at 10); 5 when not given")
        ->type_name("LEVEL")
        ->check(CLI::Range(kMinStrictness, kMaxStrictness));
    // Each --test takes exactly one value, or the vector behind it would swallow the bundle paths
    // that follow. TakeAll keeps the values of repeated options: "--test a x.bundle --test b"
    // gives the tests a and b and the path x.bundle.
    app.add_option("--test", tests, "run this test (may be given more than once): only those named run")
        ->type_name("NAME")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->allow_extra_args(false);
    app.add_option("--skip", skips, "do not run this test (may be given more than once)")
        ->type_name("NAME")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->allow_extra_args(false);
    app.add_flag("--list-tests", listTests, "print every test with its level and what it checks, and end");
    CLI::Option* seedOption =
        app.add_option("--seed", seed,
                       "shuffle the order in which menu items are picked, reproducibly; with "
                       "--repeat, run N uses SEED + N - 1")
            ->type_name("SEED");
    // PositiveNumber turns 0 and negative values into a parse error, so they end as a wrong
    // command line and never reach the validator.
    app.add_option("--repeat", options.repeat, "run everything this many times")
        ->type_name("N")
        ->check(CLI::PositiveNumber);
    app.add_option("--timeout", options.timeout,
                   "seconds a test's child process may take before it is stopped as hanging (120)")
        ->type_name("SECONDS")
        ->check(CLI::PositiveNumber);
    app.add_flag("--in-process", options.inProcess,
                 "run the tests in this process, for a debugger: a crash ends the validator and no time-out "
                 "applies");
    app.add_flag("--keep-scratch", options.keepScratch,
                 "keep the scratch folder with every job's files, transcripts and sandbox, and print where");
    app.add_option("--junit", junit, "also write the results as JUnit XML to FILE")->type_name("FILE");
    app.add_option("--json", json, "also write the results as JSON to FILE")->type_name("FILE");
    // An empty group hides the option from --help.
    app.add_option("--child", childJob)->group(""); // the validator's own child processes
    app.footer(
        "Tests: " + TestNames() +
        ".\n\nExit status: 0 every test passed (or was skipped), 1 a test failed, 2 a wrong command line, "
        "3 the validator could not run (its server, its scratch folder, a report file), 74 standard output "
        "cannot be written.\n\n"
        "Environment: TMPDIR, where the scratch folder is made (else /tmp); every child gets its own HOME, "
        "XDG folders, TMPDIR, ORVA_SETTINGS_DIR, ORVA_UPDATE_SERVER, ORVA_WEB_SITE and proxies, and "
        "ORVA_HOST_LANGUAGE=int.\n\n"
        "isolation runs its child in a private view of the file system (user and mount namespaces of its "
        "own, no privilege needed): each folder is an overlay whose changes stay in memory, so whatever "
        "the add-on writes anywhere is seen and none of it reaches the disk, but in the job's own folder; "
        "/proc, /sys and /dev (but /dev/shm, watched) are read-only to it. Where the kernel refuses "
        "namespaces (switched off, a container's seccomp filter) or with --in-process, isolation is "
        "skipped with the reason unless what it can still see (the scratch folder, the bundle and its "
        "folder, requests) fails it.");
    // CLI11 reports help and version by throwing, and both exceptions derive from ParseError.
    // Their handlers must therefore stand before the general one, or --help would end with
    // kExitUsage.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return kExitPassed;
    } catch (const CLI::CallForVersion&) {
        std::cout << kVersion << '\n';
        return kExitPassed;
    } catch (const CLI::ParseError& e) {
        std::cerr << "orva-validate: " << e.what() << "\n(orva-validate --help tells the options)\n";
        return kExitUsage;
    }

    // Has to come before the checks on tests and bundles: a child is started with a job file and
    // may name no bundle, which would be refused further down.
    if (!childJob.empty())
        return RunChildJobFile(childJob);
    if (listTests) {
        for (const ValidatorTest* test : Catalogue())
            std::printf("%-20s %2d  %s\n", test->name, test->level, test->summary);
        return kExitPassed;
    }
    std::vector<const ValidatorTest*> skipped;
    // The first unknown name ends the run, so a wrong --test is reported without looking at
    // --skip. The skips go through a vector because that is what TestsNamed fills.
    if (!TestsNamed(tests, "--test", options.only) || !TestsNamed(skips, "--skip", skipped))
        return kExitUsage;
    options.skip.insert(skipped.begin(), skipped.end());
    // Every path adds at least one entry, so the list is empty afterwards only when no path was
    // given. A path that yields two bundles followed by one that yields none leaves three entries,
    // in command line order.
    for (const std::string& path : paths) {
        std::string error;
        std::vector<std::string> bundles = orva::BundlesAt(path, error);
        if (bundles.empty()) // an add-ons folder without a bundle: bundle-layout tells what it is not
            bundles.push_back(path);
        options.bundles.insert(options.bundles.end(), bundles.begin(), bundles.end());
    }
    if (options.bundles.empty()) {
        std::cerr << "orva-validate: no bundle given (orva-validate --help tells the options)\n";
        return kExitUsage;
    }
    if (seedOption->count() > 0)
        options.seed = seed;

    // Built only now that the options are complete. Prepare has to succeed before the server's
    // address is asked for and the tests are run.
    Validator validator(options);
    std::string error;
    if (!validator.Prepare(error)) {
        std::cerr << "orva-validate: " << error << '\n';
        return kExitCannot;
    }
    // Only the count is used here, for the first line of output; the list itself is not handed to
    // the validator.
    const std::vector<const ValidatorTest*> chosen = ChosenTests(options);
    std::cout << kVersion << ": strictness " << options.strictness << ", " << chosen.size() << " tests, "
              << options.bundles.size() << (options.bundles.size() == 1 ? " bundle" : " bundles");
    if (options.repeat > 1)
        std::cout << ", " << options.repeat << " runs";
    std::cout << "; the update server is " << validator.ServerBase() << "\n\n";
    // The first callback relies on the finished test being in run.tests already: with three tests
    // it sees sizes 1, 2 and 3, and prints the bundle's header at 1 alone, ahead of the first test
    // line.
    RunReport report = validator.Run(
        [&](const BundleRun& run, const TestResult& test) {
            if (run.tests.size() == 1)
                PrintBundleHeader(std::cout, run, options.repeat);
            PrintTestLine(std::cout, test);
        },
        [](const BundleRun& run) { PrintBundleSummary(std::cout, run); });
    // Must be set before the report writers below get the report.
    report.version = kVersion;
    PrintTotal(std::cout, report);
    if (options.keepScratch)
        std::cout << "The jobs' files are in " << validator.Scratch() << '\n';

    // The tests decide the status first, then a report that cannot be written raises it to
    // kExitCannot. A failure of the JUnit file does not keep the JSON file from being tried: one
    // failed test, an unwritable JUnit file and a good JSON file end with 3.
    int result = report.Count(TestResult::Status::Failed) == 0 ? kExitPassed : kExitFailed;
    if (!junit.empty() && !WriteJUnit(junit, report, error)) {
        std::cerr << "orva-validate: " << error << '\n';
        result = kExitCannot;
    }
    if (!json.empty() && !WriteJsonReport(json, report, error)) {
        std::cerr << "orva-validate: " << error << '\n';
        result = kExitCannot;
    }
    return result;
}

} // namespace

// Run returns its status instead of calling exit, so the help, list, child and test paths all pass
// through Finish once their output has been written.
int main(int argc, char** argv) {
    return orva::output::Finish("orva-validate", Run(argc, argv));
}
