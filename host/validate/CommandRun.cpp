// menu-commands, isolation and text-fit: the add-on's commands explored in
// one language.
#include "FitCheck.hpp"
#include "FontSet.hpp"
#include "IconPainter.hpp"
#include "Runs.hpp"
#include "TextBlock.hpp"
#include "resources/HostLanguage.hpp"

#include "dg/Dialog.hpp"

#include <fstream>
#include <iostream>
#include <memory>
#include <set>

namespace orva::validate {

namespace {

// What text-fit checks on what the user is shown, in one language.
class FitWatch {
public:
    // The members are initialised in the order they are declared, not in the order written here:
    // fonts_ takes over the pointer first, context_ is then made from it, and language is moved
    // into language_ only after NewContext has read it.
    FitWatch(std::unique_ptr<typeset::FontSet> fonts, std::string language, Findings& found)
        : fonts_(std::move(fonts)), context_(fonts_->NewContext(language)), language_(std::move(language)),
          found_(found) {}

    void Window(const dg::Dialog& window) {
        if (!window.IsSettled())
            return; // in the middle of a change: not what the user sees
        const std::string name =
            "window " + std::to_string(window.ResourceNumber()) + " “" + window.Title().ToUTF8() + "”";
        Characters(name + " (its title)", window.Title().ToUTF8());
        // A finding whose item is 0 names no list item, so the message then goes straight from the
        // window's name to the description.
        for (const pictures::Finding& finding : pictures::CheckWindow(context_.get(), window, icons_))
            Fail(name + ", " +
                 (finding.item != 0 ? "item " + std::to_string(finding.item) + ": " : std::string()) +
                 pictures::DescribeFinding(finding));
    }

    // The host lays alerts out to fit their texts: only a character no font
    // has is a finding there.
    void Alert(const screen::AlertView& alert) {
        // An alert without a title is named by its large text, so that the failure still tells
        // which alert it was.
        const std::string name =
            "the alert “" + (alert.title.IsEmpty() ? alert.largeText : alert.title).ToUTF8() + "”";
        for (const GS::UniString* text : {&alert.title, &alert.largeText, &alert.smallText})
            Characters(name, text->ToUTF8());
        for (const GS::UniString& label : alert.buttons)
            Characters(name, label.ToUTF8());
    }

private:
    void Characters(const std::string& where, const std::string& text) {
        const typeset::TextBlock block(context_.get(), text, typeset::TextStyle{});
        for (const char32_t c : block.MissingCharacters())
            Fail(where + ": the text holds characters no font has: " + typeset::DescribeCharacter(c));
    }
    // The same window can be shown many times while the commands are explored, so a line already
    // among the failures is not added again. The search compares the whole line, language
    // included: the same fault in another window is still told.
    void Fail(const std::string& what) {
        const std::string line = language_ + ": " + what;
        if (std::find(found_.failures.begin(), found_.failures.end(), line) == found_.failures.end())
            found_.Fail(line);
    }

    // Must stay declared before context_, which is made from it and, being destroyed in reverse
    // order, is released before it.
    std::unique_ptr<typeset::FontSet> fonts_;
    typeset::GObjectPtr<PangoContext> context_;
    pictures::IconPainter icons_;
    std::string language_;
    Findings& found_;
};

} // namespace

// The order of the locals matters: explorer and fit are declared before host, so they are
// destroyed after it and can still be called while the host's destructor ends the add-on.
JobResult RunCommands(const Job& job) {
    JobResult result;
    Findings& found = result.findings;
    const std::string language = LanguageSuffix(job.language);
    std::ofstream progress(job.progressFile, std::ios::app);
    CommandExplorer::Settings settings;
    settings.savedFolder = job.savedFolder;
    settings.languageName = language;
    CommandExplorer explorer(settings, std::cout, &progress);

    // text-fit: the pictures' fit check on every window as it is shown.
    std::unique_ptr<FitWatch> fit;
    if (job.test == TestKind::TextFit) {
        std::string error;
        // The fonts are loaded before the host is created, so a failure here returns without
        // having started the add-on.
        std::unique_ptr<typeset::FontSet> fonts = typeset::FontSet::Load(error);
        if (fonts == nullptr) {
            found.Fail("the fit check cannot measure texts: " + error);
            return result;
        }
        fit = std::make_unique<FitWatch>(std::move(fonts), language, found);
        // The hooks are set before Start, because the explorer is already the user then and a
        // window opened during the start must be checked too.
        explorer.onWindowShown = [&fit](const dg::Dialog& window) { fit->Window(window); };
        explorer.onAlert = [&fit](const screen::AlertView& alert) { fit->Alert(alert); };
    }

    HostUnderTest host(job.bundle);
    std::string error;
    if (!host.Start(&explorer, error)) {
        found.Fail("the add-on could not be started: " + error);
        result.started = false;
        return result;
    }
    if (host.Language() != job.language)
        found.Note(language + " stored as the preference, the add-on shows its windows in " +
                   LanguageSuffix(host.Language()));
    // The picks come from the menus the add-on registered, so they can be made only after Start,
    // and Serve needs them.
    explorer.SetPicks(PicksOf(host, job));
    host.Serve(explorer);
    // The add-on is ended before the explorer's results are read, so what it shows or opens during
    // FreeData still counts.
    const GSErrCode freeData = host.End();

    result.picks = explorer.Picks();
    result.openedAddresses = explorer.OpenedAddresses();
    result.savedFiles = explorer.SavedFiles();
    // The explorer's own failures are held against the add-on in menu-commands only; in text-fit
    // the failures come from FitWatch through the hooks.
    if (job.test == TestKind::MenuCommands) {
        for (const std::string& failure : explorer.Failures())
            found.Fail(failure);
        if (freeData != NoError)
            found.Fail(language + ": after the commands FreeData answered " + std::to_string(freeData));
        const std::string left = LeftOnRunLoop();
        if (!left.empty())
            found.Fail(language + ": after the commands and FreeData the add-on left " + left +
                       " on the host's run loop: the host would call into a module that is gone");
    }
    return result;
}

} // namespace orva::validate
