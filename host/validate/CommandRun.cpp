// menu-commands, isolation and text-fit: the add-on's commands explored in
// one language.
#include "FitCheck.hpp"
#include "FontSet.hpp"
#include "HostLanguage.hpp"
#include "IconPainter.hpp"
#include "Runs.hpp"

#include "dg/Dialog.hpp"

#include <fstream>
#include <iostream>
#include <memory>
#include <set>

namespace orva::validate {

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
    std::unique_ptr<typeset::FontSet> fonts;
    typeset::GObjectPtr<PangoContext> context;
    pictures::IconPainter icons;
    if (job.test == TestKind::TextFit) {
        std::string error;
        fonts = typeset::FontSet::Load(error);
        if (fonts == nullptr) {
            found.Fail("the fit check cannot measure texts: " + error);
            return result;
        }
        context = fonts->NewContext(language);
        explorer.onWindowShown = [&](const dg::Dialog& window) {
            if (!window.IsSettled())
                return; // in the middle of a change: not what the user sees
            for (const pictures::Finding& finding : pictures::CheckWindow(context.get(), window, icons)) {
                std::string line = language + ": window " + std::to_string(window.ResourceNumber()) + " “" +
                                   window.Title().ToUTF8() + "”, ";
                if (finding.item != 0)
                    line += "item " + std::to_string(finding.item) + ": ";
                line += pictures::DescribeFinding(finding);
                if (std::find(found.failures.begin(), found.failures.end(), line) == found.failures.end())
                    found.Fail(line);
            }
        };
    }

    HostUnderTest host(job.bundle);
    std::string error;
    if (!host.Start(&explorer, error)) {
        found.Fail("the add-on could not be started: " + error);
        return result;
    }
    if (host.Language() != job.language)
        found.Note(language + " stored as the preference, the add-on shows its windows in " +
                   LanguageSuffix(host.Language()));
    explorer.SetPicks(PicksOf(host, job));
    host.Serve(explorer);
    const GSErrCode freeData = host.End();

    result.picks = explorer.Picks();
    result.openedAddresses = explorer.OpenedAddresses();
    result.savedFiles = explorer.SavedFiles();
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
