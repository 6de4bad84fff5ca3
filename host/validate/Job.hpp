// One piece of work the validator hands to a child process (a fresh host)
// and what the child hands back, as JSON files in the job's folder.
#pragma once

#include "Findings.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orva::validate {

class ValidatorTest;

struct Job {
    const ValidatorTest* test = nullptr; // in the file, its name
    std::string bundle;
    int language = 1;                  // the language stored as the add-on's preference
    std::optional<std::uint32_t> seed; // shuffles the menu picks
    // Menu items not to pick: (the menu's place among the add-on's menus, from 1; the item).
    std::vector<std::pair<short, short>> leaveOut;
    int cycles = 0;          // as the test planned it (load-cycles: how many)
    std::string outcome;     // as the test planned it (update-failures: how the server answers)
    std::string savedFolder; // where the add-on is given files
    std::string progressFile;
    std::string resultFile;
    // isolation: the add-on runs in a private view of the file system where
    // only this folder (the job's) is real; what it wrote anywhere else is
    // told in watchReport. Empty: it runs in the file system as it is.
    std::string realFolder;
    std::string watchReport;
};

struct JobResult {
    Findings findings;
    std::optional<std::string> skipped; // why the test could not apply
    std::vector<std::string> openedAddresses;
    std::vector<std::string> savedFiles;
    int picks = 0;
    bool started = true; // false: the add-on could not be started, which findings tell
};

bool WriteJob(const std::string& path, const Job& job, std::string& error);
bool ReadJob(const std::string& path, Job& job, std::string& error);
bool WriteResult(const std::string& path, const JobResult& result, std::string& error);
bool ReadResult(const std::string& path, JobResult& result, std::string& error);

// Does the job in this process (its test's run); what a child process runs.
JobResult RunJob(const Job& job);
// What the validator's child process does with a job: runs it (watched,
// when the job asks for it), writes its result, and ends as the add-on's
// process ended. The exit code of the child process.
int RunChildJob(const Job& job);

} // namespace orva::validate
