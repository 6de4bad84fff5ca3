/*
 * Supplies what a test gets when it overrides neither Plan nor Judge: a single job, and a
 * judgement that carries that job's end into the test's result.
 */
#include "ValidatorTest.hpp"

#include "Results.hpp"

namespace orva::validate {

namespace {

// One job: what the child found is the test's result; a child that died
// failed it.
class OneJobJudgement final : public Judgement {
public:
    // Without a result the death is the one failure, and the child's last lines become the output.
    // With one, sanitizer lines still count as failures, even where the child itself found nothing
    // wrong.
    void Judge(const JobEnd& end, TestResult& result) override {
        if (!end.result) {
            result.failures.push_back("the add-on " + end.death);
            result.output = end.lastLines;
            return;
        }
        result.failures.insert(result.failures.end(), end.result->findings.failures.begin(),
                               end.result->findings.failures.end());
        result.notes.insert(result.notes.end(), end.result->findings.notes.begin(),
                            end.result->findings.notes.end());
        for (const std::string& line : end.sanitizer)
            AddUnique(result.failures, "the sanitizers reported: " + line);
    }
};

} // namespace

TestPlan ValidatorTest::Plan(int /*strictness*/) const {
    TestPlan plan;
    JobPlan job;
    job.label = name;
    // The job keeps JobPlan's default language, and its failures begin with that language's
    // suffix.
    job.prefix = std::string(LanguageSuffix(job.language)) + ": ";
    plan.jobs.push_back(job);
    return plan;
}

std::unique_ptr<Judgement> ValidatorTest::Judge(const JudgementContext& /*context*/) const {
    return std::make_unique<OneJobJudgement>();
}

} // namespace orva::validate
