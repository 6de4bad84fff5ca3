// The tests orva-validate runs on a bundle, in the order they run, and the
// strictness levels that choose them. Each test is a ValidatorTest of its
// own (tests/); docs/VALIDATOR-TESTS.md tells how to add one.
#pragma once

#include "ValidatorTest.hpp"

#include <string>
#include <vector>

namespace orva::validate {

constexpr int kMinStrictness = 1;
constexpr int kMaxStrictness = 10;
constexpr int kDefaultStrictness = 5;

// Every test, in the order they run.
const std::vector<const ValidatorTest*>& Catalogue();
const ValidatorTest* FindTest(const std::string& name);

} // namespace orva::validate
