// RunJob: the child's side of every test, and the checks made on files.
#include "BundleFacts.hpp"
#include "BundleResources.hpp"
#include "Runs.hpp"
#include "StaticChecks.hpp"

#include <cstdint>
#include <random>

namespace orva::validate {

// The switch has no default, so a compiler that warns about unhandled enumerators can point to a
// kind added without a case.
JobResult RunJob(const Job& job) {
    switch (job.test) {
    case TestKind::BundleLayout:
    case TestKind::BundleExports:
    case TestKind::Translations:
    case TestKind::Placeholders:
    case TestKind::TextLimits:
    case TestKind::ResourceReferences:
        return RunStaticTest(job);
    case TestKind::EntryProtocol:
        return RunEntryProtocol(job);
    case TestKind::MenuCommands:
    case TestKind::Isolation:
    case TestKind::TextFit:
        return RunCommands(job);
    case TestKind::UpdateFailures:
        return RunUpdateFailures(job);
    case TestKind::LoadCycles:
        return RunLoadCycles(job);
    }
    // Reached only with a value that has no case above. The result then says started and gives no
    // reason for skipping.
    return JobResult();
}

JobResult RunStaticTest(const Job& job) {
    const BundleFacts bundle = DescribeBundle(job.bundle);
    JobResult result;
    // This check needs the bundle's facts alone, so it returns before the resources are read.
    if (job.test == TestKind::BundleExports) {
        result.findings = CheckBundleExports(bundle);
        return result;
    }
    const BundleResources resources = ReadBundleResources(bundle.resources);
    switch (job.test) {
    case TestKind::BundleLayout:
        result.findings = CheckBundleLayout(bundle, resources);
        break;
    case TestKind::Translations:
        result.findings = CheckTranslations(resources);
        break;
    case TestKind::Placeholders:
        result.findings = CheckPlaceholders(resources);
        break;
    case TestKind::TextLimits:
        result.findings = CheckTextLimits(resources);
        break;
    // Stands for ResourceReferences; a further static kind needs its own case, or it would get
    // this check.
    default:
        result.findings = CheckResourceReferences(resources);
        break;
    }
    return result;
}

// Places count the menus from 1 in the order the host gives them and are not the menu numbers,
// which go into the pick beside them. A leaveOut pair of (2, 3) drops the third item of the second
// menu.
std::vector<MenuPick> PicksOf(const HostUnderTest& host, const Job& job) {
    std::vector<MenuPick> picks;
    short place = 0;
    for (const screen::MenuView& menu : host.Menus()) {
        ++place;
        for (std::size_t i = 0; i < menu.items.size(); ++i) {
            const auto item = static_cast<short>(i + 1);
            bool left = false;
            for (const auto& [leftPlace, leftItem] : job.leaveOut)
                left |= leftPlace == place && leftItem == item;
            if (!left)
                picks.push_back({menu.number, item, place, menu.title.ToUTF8(), menu.items[i].text.ToUTF8()});
        }
    }
    // Shuffled after the left-out items are gone, so a seed repeats an order only with the same
    // leaveOut and the same menus.
    if (job.seed)
        ShufflePicks(picks, *job.seed);
    return picks;
}

void ShufflePicks(std::vector<MenuPick>& picks, std::uint32_t seed) {
    // Fisher–Yates on the engine's own numbers: std::shuffle's order
    // differs between standard libraries.
    std::mt19937 engine(seed);
    // engine() % i picks an index from 0 to i - 1, so an entry may stay where it is. Three picks
    // draw two numbers; with none or one the loop does not run.
    for (std::size_t i = picks.size(); i > 1; --i)
        std::swap(picks[i - 1], picks[engine() % i]);
}

// The list is made on the first call and lives until the process ends, so callers may keep
// references into it.
const std::vector<ServerFailure>& ServerFailures() {
    using Outcome = LoopbackUpdateServer::Outcome;
    static const std::vector<ServerFailure> failures = {
        {"not-found", Outcome::NotFound, "answering 404"},
        {"reset", Outcome::Reset, "resetting the connection"},
        {"silent", Outcome::Silent, "never answering"},
        {"huge-body", Outcome::HugeBody, "sending a 32 MiB body"},
    };
    return failures;
}

} // namespace orva::validate
