#include "TestCatalogue.hpp"

namespace orva::validate {

// Each test's one object, defined in its file in tests/.
const ValidatorTest& BundleLayoutTest();
const ValidatorTest& BundleExportsTest();
const ValidatorTest& EntryProtocolTest();
const ValidatorTest& TranslationsTest();
const ValidatorTest& PlaceholdersTest();
const ValidatorTest& TextLimitsTest();
const ValidatorTest& ResourceReferencesTest();
const ValidatorTest& MenuCommandsTest();
const ValidatorTest& IsolationTest();
const ValidatorTest& TextFitTest();
const ValidatorTest& UpdateFailuresTest();
const ValidatorTest& LoadCyclesTest();

const std::vector<const ValidatorTest*>& Catalogue() {
    // The order they run in. menu-commands comes before the other tests
    // that pick items, which leave out what crashed or hung in it.
    // One row a test.
    // clang-format off
    static const std::vector<const ValidatorTest*> tests = {
        &BundleLayoutTest(),
        &BundleExportsTest(),
        &EntryProtocolTest(),
        &TranslationsTest(),
        &PlaceholdersTest(),
        &TextLimitsTest(),
        &ResourceReferencesTest(),
        &MenuCommandsTest(),
        &IsolationTest(),
        &TextFitTest(),
        &UpdateFailuresTest(),
        &LoadCyclesTest(),
    };
    // clang-format on
    return tests;
}

const ValidatorTest* FindTest(const std::string& name) {
    for (const ValidatorTest* test : Catalogue())
        if (name == test->name)
            return test;
    return nullptr;
}

} // namespace orva::validate
