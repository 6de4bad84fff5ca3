// What one check found: failures (the test fails) and notes (said in the
// report, not held against the add-on).
#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace orva::validate {

// Adds a line to a report's list unless it is there: jobs of one test
// often meet the same fault.
inline void AddUnique(std::vector<std::string>& to, const std::string& line) {
    if (std::find(to.begin(), to.end(), line) == to.end())
        to.push_back(line);
}

struct Findings {
    std::vector<std::string> failures;
    std::vector<std::string> notes;

    void Fail(std::string text) { failures.push_back(std::move(text)); }
    void Note(std::string text) { notes.push_back(std::move(text)); }
    void Add(const Findings& other) {
        failures.insert(failures.end(), other.failures.begin(), other.failures.end());
        notes.insert(notes.end(), other.notes.begin(), other.notes.end());
    }
};

} // namespace orva::validate
