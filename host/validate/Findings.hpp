// What one check found: failures (the test fails) and notes (said in the
// report, not held against the add-on).
#pragma once

#include <string>
#include <vector>

namespace orva::validate {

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
