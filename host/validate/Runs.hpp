// What a child process does for each test (RunJob dispatches to these).
#pragma once

#include "CommandExplorer.hpp"
#include "HostUnderTest.hpp"
#include "Job.hpp"
#include "LoopbackUpdateServer.hpp"

#include <vector>

namespace orva::validate {

JobResult RunStaticTest(const Job& job);
JobResult RunEntryProtocol(const Job& job);
// menu-commands, isolation and text-fit: the add-on's commands explored.
JobResult RunCommands(const Job& job);
JobResult RunUpdateFailures(const Job& job);
JobResult RunLoadCycles(const Job& job);

// The add-on's menu items in menu order, without those the job leaves out,
// shuffled when the job has a seed (the same seed, the same order,
// whatever the machine).
std::vector<MenuPick> PicksOf(const HostUnderTest& host, const Job& job);
void ShufflePicks(std::vector<MenuPick>& picks, std::uint32_t seed);

// How the update server fails in update-failures, one job each.
struct ServerFailure {
    const char* name; // the job's outcome
    LoopbackUpdateServer::Outcome outcome;
    const char* description; // "answering 404"
};
const std::vector<ServerFailure>& ServerFailures();

// The update check's time-out on the run loop's clock, and how much faster
// than real time that clock runs in update-failures.
constexpr double kCheckTimeOut = 60.0;
constexpr double kCheckTimeOutGrace = 30.0;
constexpr double kUpdateClockSpeed = 20.0;

} // namespace orva::validate
