/*
 * Plans one job per language and turns the end of each job into lines of the test's result. The
 * label and prefix set in the plan come back through JobEnd, where the prefix marks which language
 * a death or a sanitizer line belongs to.
 */
#include "PickingJobs.hpp"

namespace orva::validate {

TestPlan PlanInEveryLanguage(const char* name) {
    TestPlan plan;
    plan.picksItems = true;
    plan.seedsPreference = true;
    for (int language = 0; language < kLanguageCount; ++language) {
        JobPlan job;
        job.language = language;
        job.label = std::string(name) + "-" + LanguageSuffix(language);
        job.prefix = std::string(LanguageSuffix(language)) + ": ";
        plan.jobs.push_back(job);
    }
    return plan;
}

void PickingJudgement::Take(const JobEnd& end, TestResult& result, bool childFailures) {
    const std::string& prefix = end.plan->prefix;
    // A result means the child lived to report, so its findings are taken over without adding the
    // prefix. Without one, the failure is built from the last pick and answer.
    if (end.result) {
        if (childFailures)
            for (const std::string& failure : end.result->findings.failures)
                AddUnique(result.failures, failure);
        for (const std::string& note : end.result->findings.notes)
            AddUnique(result.notes, note);
        for (const std::string& line : end.sanitizer)
            AddUnique(result.failures, prefix + "the sanitizers reported: " + line);
        return;
    }
    const std::string where = end.lastPick ? end.lastPickName : "while the add-on started or ended";
    AddUnique(result.failures, prefix + where + ": the add-on " + end.death +
                                   (end.lastAnswer.empty() ? "" : " at " + end.lastAnswer) +
                                   (end.leavesOut ? "; the item is left out from here on" : ""));
    // The first job that died with any output keeps its place here.
    if (result.output.empty())
        result.output = end.lastLines;
}

} // namespace orva::validate
