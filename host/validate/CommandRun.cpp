/*
 * Turns the add-on's menus into a list of picks and runs the add-on once with a CommandExplorer as
 * its user. RunCommands builds the explorer first, lets the watch hook attach to it, then starts
 * the host; the picks come after the start because they are read from the running host's menus.
 * Once Serve returns, the host is ended before the explorer's records are copied and judged, so
 * what the explorer records during End is included.
 */
#include "CommandRun.hpp"

#include "resources/HostLanguage.hpp"

#include <fstream>
#include <iostream>
#include <random>

namespace orva::validate {

std::vector<MenuPick> PicksOf(const HostUnderTest& host, const Job& job) {
    std::vector<MenuPick> picks;
    short place = 0;
    for (const screen::MenuView& menu : host.Menus()) {
        ++place;
        for (std::size_t i = 0; i < menu.items.size(); ++i) {
            const auto item = static_cast<short>(i + 1);
            bool left = false;
            // Both numbers count from 1, so the pair (2, 3) leaves out the third item of the
            // second menu.
            for (const auto& [leftPlace, leftItem] : job.leaveOut)
                left |= leftPlace == place && leftItem == item;
            if (!left)
                picks.push_back({menu.number, item, place, menu.title.ToUTF8(), menu.items[i].text.ToUTF8()});
        }
    }
    if (job.seed)
        ShufflePicks(picks, *job.seed);
    return picks;
}

void ShufflePicks(std::vector<MenuPick>& picks, std::uint32_t seed) {
    // Fisher–Yates on the engine's own numbers: std::shuffle's order
    // differs between standard libraries.
    std::mt19937 engine(seed);
    // With three picks, i is 3 and then 2: the last place takes one of indices 0 to 2, the middle
    // one of 0 to 1. An empty list or a single pick never enters the loop, so the modulo never
    // divides by zero.
    for (std::size_t i = picks.size(); i > 1; --i)
        std::swap(picks[i - 1], picks[engine() % i]);
}

JobResult RunCommands(const Job& job, const CommandChecks& checks) {
    JobResult result;
    Findings& found = result.findings;
    const std::string language = LanguageSuffix(job.language);
    std::ofstream progress(job.progressFile, std::ios::app);
    CommandExplorer::Settings settings;
    settings.savedFolder = job.savedFolder;
    settings.languageName = language;
    CommandExplorer explorer(settings, std::cout, &progress);
    if (checks.watch && !checks.watch(explorer, found))
        return result;

    // Declared after the explorer and so destroyed before it: on an early return the add-on never
    // outlives its user.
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
    explorer.SetPicks(PicksOf(host, job));
    host.Serve(explorer);
    const GSErrCode freeData = host.End();

    result.picks = explorer.Picks();
    result.openedAddresses = explorer.OpenedAddresses();
    result.savedFiles = explorer.SavedFiles();
    if (checks.judge)
        checks.judge(explorer, freeData, found);
    return result;
}

} // namespace orva::validate
