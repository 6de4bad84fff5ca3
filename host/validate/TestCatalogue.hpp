// The tests orva-validate runs on a bundle, each with a name that stays the
// same from release to release (scripts and CI configurations name them),
// the strictness from which it runs by default, and what it checks.
#pragma once

#include <string>
#include <vector>

namespace orva::validate {

enum class TestKind {
    BundleLayout,
    BundleExports,
    EntryProtocol,
    Translations,
    Placeholders,
    TextLimits,
    ResourceReferences,
    MenuCommands,
    Isolation,
    TextFit,
    UpdateFailures,
    LoadCycles,
};

struct TestInfo {
    TestKind kind;
    const char* name;
    int level; // runs by default from this strictness on
    const char* summary;
};

constexpr int kMinStrictness = 1;
constexpr int kMaxStrictness = 10;
constexpr int kDefaultStrictness = 5;

// Every test, in the order they run.
const std::vector<TestInfo>& Catalogue();
const TestInfo* FindTest(const std::string& name);
const TestInfo& InfoOf(TestKind kind);

// How many times load-cycles loads and unloads the add-on at a strictness:
// 50 up to 5, then 90 more a level, 500 at 10.
int LoadCyclesAt(int strictness);

} // namespace orva::validate
