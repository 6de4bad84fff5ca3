/*
 * Holds the one table of tests and the lookups over it by name and by kind. The table's order is
 * the order of the run, and both lookups scan it from the front, which is enough for so short a
 * list. They hand out pointers and references into the table, which live as long as the program.
 * The number of load cycles is worked out separately from the strictness.
 */
#include "TestCatalogue.hpp"

namespace orva::validate {

const std::vector<TestInfo>& Catalogue() {
    // Built at the first call and never changed afterwards. Results keep pointers to these entries
    // (TestResult::test), so the table must not become a local copy or a vector that grows.
    static const std::vector<TestInfo> tests = {
        {TestKind::BundleLayout, "bundle-layout", 1,
         "NAME.bundle holds NAME.so (a shared object of this machine) and Resources/, whose string and "
         "dialog files load, with the lists of every family in every language the bundle has"},
        {TestKind::BundleExports, "bundle-exports", 1,
         "the module exports exactly GetExportedFuncAddrs and SetImportedFuncAddrs"},
        {TestKind::EntryProtocol, "entry-protocol", 1,
         "CheckEnvironment answers 0 and writes nothing for another application, 2 with a name for the "
         "host; RegisterInterface, Initialize and FreeData answer 0; nothing is left on the run loop; "
         "a second load after FreeData starts the same"},
        {TestKind::Translations, "translations", 2,
         "every entry of every string list, every fixed text of the dialogs and icons, in every language "
         "the bundle has"},
        {TestKind::Placeholders, "placeholders", 2,
         "each entry has the same printf-style placeholders (%d, %1$s, ...) and the same upper-case "
         "placeholder words (ADDONNAME, ...) in every language"},
        {TestKind::TextLimits, "text-limits", 2, "no empty entry, none beyond the host's 255 UTF-16 units"},
        {TestKind::ResourceReferences, "resource-references", 2,
         "every icon a dialog names and every picture an icon names exists; with the kit's common table, "
         "the kit's dialogs and icons are there"},
        {TestKind::MenuCommands, "menu-commands", 3,
         "in every language (stored as the preference) every menu item is picked and every window, "
         "alert, save and folder dialog answered (each button and row once, close, cancel, a file in "
         "a scratch folder): no handler error, no crash or hang, no _ERR_NO_ on the screen, no window "
         "that cannot be closed"},
        {TestKind::Isolation, "isolation", 3,
         "while its commands run the add-on writes nothing outside its settings folder and the files "
         "it was given, and asks no address but the validator's server"},
        {TestKind::TextFit, "text-fit", 4,
         "in every language every text of every window shown fits its item (the pictures' fit check)"},
        {TestKind::UpdateFailures, "update-failures", 5,
         "an update server answering 404, resetting, never answering or sending a huge body is never "
         "reported as up to date and keeps the host no longer than the check's time-out"},
        {TestKind::LoadCycles, "load-cycles", 5,
         "50 loads and unloads (500 at strictness 10) leave no descriptor, resident memory or "
         "sanitizer leak report behind, and the module unloaded"},
    };
    return tests;
}

// The whole name must match, capitals included; an unknown name gives nullptr, which the caller
// has to check.
const TestInfo* FindTest(const std::string& name) {
    for (const TestInfo& test : Catalogue())
        if (name == test.name)
            return &test;
    return nullptr;
}

// Every kind has its entry at present, so the last line is reached only by a kind added to the
// enum but not to the table; it then gets the first test's data.
const TestInfo& InfoOf(TestKind kind) {
    for (const TestInfo& test : Catalogue())
        if (test.kind == kind)
            return test;
    return Catalogue().front();
}

// Strictness 7 gives 50 + 2 * 90 = 230 and 10 gives 500. The value is not clamped, so 11 would
// give 590. The summary of load-cycles repeats the 50 and the 500 as text and has to change with
// this formula.
int LoadCyclesAt(int strictness) {
    return strictness <= kDefaultStrictness ? 50 : 50 + (strictness - kDefaultStrictness) * 90;
}

} // namespace orva::validate
