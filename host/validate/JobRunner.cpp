// RunJob and RunChildJob: the child's side of every test.
#include "Job.hpp"
#include "ValidatorTest.hpp"
#include "WriteSandbox.hpp"

#include <sys/wait.h>

#include <csignal>
#include <iostream>

namespace orva::validate {

JobResult RunJob(const Job& job) {
    return job.test->Run(job);
}

int RunChildJob(const Job& job) {
    auto run = [&job] {
        const JobResult result = RunJob(job);
        std::string error;
        if (WriteResult(job.resultFile, result, error))
            return 0;
        std::cerr << "orva-validate: " << error << '\n';
        return 3;
    };
    if (job.realFolder.empty())
        return run();
    SandboxSpec spec;
    spec.realFolders = {job.realFolder};
    spec.viewFolder = job.realFolder + "/view";
    const SandboxRun watched = RunWatched(spec, run);
    if (!WriteRunReport(job.watchReport, watched))
        std::cerr << "orva-validate: cannot write " << job.watchReport << '\n';
    // The process ends as the add-on's did, so that a crash is told as one.
    if (WIFSIGNALED(watched.status)) {
        std::signal(WTERMSIG(watched.status), SIG_DFL);
        std::raise(WTERMSIG(watched.status));
    }
    return WIFEXITED(watched.status) ? WEXITSTATUS(watched.status) : 3;
}

} // namespace orva::validate
