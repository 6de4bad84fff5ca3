// text-fit: the add-on's commands explored in one language, with the
// pictures' fit check on every window and alert the user is shown.
#include "CommandRun.hpp"
#include "FitCheck.hpp"
#include "FontSet.hpp"
#include "IconPainter.hpp"
#include "PickingJobs.hpp"
#include "TextBlock.hpp"
#include "resources/HostLanguage.hpp"

#include "dg/Dialog.hpp"

#include <memory>

namespace orva::validate {

namespace {

// What text-fit checks on what the user is shown, in one language.
class FitWatch {
public:
    // Members are set up in the order they are declared, not as listed here: the context needs
    // fonts_ in place and reads language before it is moved into language_. found is kept by
    // reference and must outlive this object.
    FitWatch(std::unique_ptr<typeset::FontSet> fonts, std::string language, Findings& found)
        : fonts_(std::move(fonts)), context_(fonts_->NewContext(language)), language_(std::move(language)),
          found_(found) {}

    // The title goes through the missing-character check here, while CheckWindow gives the
    // findings on the window. A finding with item number 0 is told without an item.
    void Window(const dg::Dialog& window) {
        if (!window.IsSettled())
            return; // in the middle of a change: not what the user sees
        const std::string name =
            "window " + std::to_string(window.ResourceNumber()) + " “" + window.Title().ToUTF8() + "”";
        Characters(name + " (its title)", window.Title().ToUTF8());
        for (const pictures::Finding& finding : pictures::CheckWindow(context_.get(), window, icons_))
            Fail(name + ", " +
                 (finding.item != 0 ? "item " + std::to_string(finding.item) + ": " : std::string()) +
                 pictures::DescribeFinding(finding));
    }

    // The host lays alerts out to fit their texts: only a character no font
    // has is a finding there.
    void Alert(const screen::AlertView& alert) {
        // An alert without a title is named by its large text, so that the failure still says
        // which one it was.
        const std::string name =
            "the alert “" + (alert.title.IsEmpty() ? alert.largeText : alert.title).ToUTF8() + "”";
        for (const GS::UniString* text : {&alert.title, &alert.largeText, &alert.smallText})
            Characters(name, text->ToUTF8());
        for (const GS::UniString& label : alert.buttons)
            Characters(name, label.ToUTF8());
    }

private:
    // Lays the text out in the default style just to learn which characters no font covers; each
    // such character becomes a failure of its own.
    void Characters(const std::string& where, const std::string& text) {
        const typeset::TextBlock block(context_.get(), text, typeset::TextStyle{});
        for (const char32_t c : block.MissingCharacters())
            Fail(where + ": the text holds characters no font has: " + typeset::DescribeCharacter(c));
    }
    // The same window may be shown many times during the exploration; AddUnique keeps a repeated
    // message from piling up.
    void Fail(const std::string& what) { AddUnique(found_.failures, language_ + ": " + what); }

    // Declared before context_, so the context made from these fonts is released first.
    std::unique_ptr<typeset::FontSet> fonts_;
    typeset::GObjectPtr<PangoContext> context_;
    pictures::IconPainter icons_;
    std::string language_;
    Findings& found_;
};

class TextFit final : public ValidatorTest {
public:
    TextFit()
        : ValidatorTest("text-fit", 4,
                        "in every language every text of every window shown fits its item (the pictures' fit "
                        "check)") {}

    TestPlan Plan(int /*strictness*/) const override { return PlanInEveryLanguage(name); }
    JobResult Run(const Job& job) const override {
        // Outlives the watch callback that fills it, because the explorer's callbacks hold a
        // reference to it and use it while RunCommands is running.
        std::unique_ptr<FitWatch> fit;
        CommandChecks checks;
        checks.watch = [&fit, &job](CommandExplorer& explorer, Findings& found) {
            std::string error;
            std::unique_ptr<typeset::FontSet> fonts = typeset::FontSet::Load(error);
            if (fonts == nullptr) {
                // Without fonts nothing can be measured, so this is a failure, not a silent pass,
                // and no callback is set.
                found.Fail("the fit check cannot measure texts: " + error);
                return false;
            }
            fit = std::make_unique<FitWatch>(std::move(fonts), LanguageSuffix(job.language), found);
            explorer.onWindowShown = [&fit](const dg::Dialog& window) { fit->Window(window); };
            explorer.onAlert = [&fit](const screen::AlertView& alert) { fit->Alert(alert); };
            return true;
        };
        // No judge callback is set, unlike in menu-commands: the explorer's own failures and
        // FreeData's answer are not added to the findings here.
        return RunCommands(job, checks);
    }
    std::unique_ptr<Judgement> Judge(const JudgementContext& /*context*/) const override {
        return std::make_unique<PickingJudgement>();
    }
};

} // namespace

const ValidatorTest& TextFitTest() {
    static const TextFit test;
    return test;
}

} // namespace orva::validate
