// The child's side of the tests that pick the add-on's menu items: which
// items a job picks, in what order, and the run of the add-on's commands
// under the explorer, in the job's language.
#pragma once

#include "CommandExplorer.hpp"
#include "HostUnderTest.hpp"
#include "Job.hpp"

#include <cstdint>
#include <functional>
#include <vector>

namespace orva::validate {

// The add-on's menu items in menu order, without those the job leaves out,
// shuffled when the job has a seed (the same seed, the same order,
// whatever the machine).
std::vector<MenuPick> PicksOf(const HostUnderTest& host, const Job& job);
void ShufflePicks(std::vector<MenuPick>& picks, std::uint32_t seed);

// What a test adds to the run of the commands.
struct CommandChecks {
    // Before the add-on starts: what the test watches while the commands
    // run. False when the test cannot be made (found tells why).
    std::function<bool(CommandExplorer& explorer, Findings& found)> watch;
    // After the add-on ended, FreeData having answered freeData.
    std::function<void(const CommandExplorer& explorer, GSErrCode freeData, Findings& found)> judge;
};

// Every item the job picks, explored as a thorough user would; the files
// and addresses the add-on was given or opened, in the result.
JobResult RunCommands(const Job& job, const CommandChecks& checks);

} // namespace orva::validate
