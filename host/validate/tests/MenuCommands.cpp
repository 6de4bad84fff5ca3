// menu-commands: every menu item picked in every language and whatever it
// shows answered; what the explorer met, FreeData's answer and what the
// add-on left on the run loop are the test's.
#include "CommandRun.hpp"
#include "PickingJobs.hpp"
#include "resources/HostLanguage.hpp"

namespace orva::validate {

namespace {

class MenuCommands final : public ValidatorTest {
public:
    MenuCommands()
        : ValidatorTest(
              "menu-commands", 3,
              "in every language (stored as the preference) every menu item is picked and every "
              "window, alert, save and folder dialog answered (each button and row once, close, "
              "cancel, a file in a scratch folder): no handler error, no crash or hang, no _ERR_NO_ on "
              "the screen, no window that cannot be closed") {}

    // An item that crashed or hung here stays out of the tests after it.
    TestPlan Plan(int /*strictness*/) const override {
        TestPlan plan = PlanInEveryLanguage(name);
        plan.leavesOutForLater = true;
        return plan;
    }
    JobResult Run(const Job& job) const override {
        CommandChecks checks;
        checks.judge = [&job](const CommandExplorer& explorer, GSErrCode freeData, Findings& found) {
            const std::string language = LanguageSuffix(job.language);
            for (const std::string& failure : explorer.Failures())
                found.Fail(failure);
            if (freeData != NoError)
                found.Fail(language + ": after the commands FreeData answered " + std::to_string(freeData));
            const std::string left = LeftOnRunLoop();
            if (!left.empty())
                found.Fail(language + ": after the commands and FreeData the add-on left " + left +
                           " on the host's run loop: the host would call into a module that is gone");
        };
        return RunCommands(job, checks);
    }
    std::unique_ptr<Judgement> Judge(const JudgementContext& /*context*/) const override {
        return std::make_unique<PickingJudgement>();
    }
};

} // namespace

const ValidatorTest& MenuCommandsTest() {
    static const MenuCommands test;
    return test;
}

} // namespace orva::validate
