/*
 * Prints one summary per language from the catalogue's statistics, with the contexts of the faulty
 * texts below it when verbose is set. The findings affect the exit code only under strict.
 */
#include "BundleInput.hpp"
#include "Catalogue.hpp"
#include "Commands.hpp"
#include "Statistics.hpp"

#include <iostream>

using namespace orva::translation;

int RunStats(const std::string& bundle, bool strict, bool verbose) {
    ResourceFolder resources;
    if (!ReadBundle(bundle, resources))
        return kExitFileError;
    bool complete = true;
    for (const LanguageStatistics& statistics : StatisticsOf(MakeCatalogue(resources))) {
        std::cout << DescribeStatistics(statistics) << '\n';
        // One incomplete language makes this false for good, yet the loop goes on so that the
        // remaining languages are still printed.
        complete = complete && statistics.Complete();
        if (!verbose)
            continue;
        const std::string suffix = orva::LanguageSuffix(statistics.language);
        for (const std::string& context : statistics.untranslatedTexts)
            std::cout << "  " << suffix << " " << context << ": untranslated\n";
        for (const std::string& context : statistics.mismatchedTexts)
            std::cout << "  " << suffix << " " << context
                      << ": other placeholders than the international text\n";
        for (const std::string& context : statistics.overLengthTexts)
            std::cout << "  " << suffix << " " << context << ": too long for its entry\n";
    }
    // Without strict, missing texts are no failure: the run ends with 0 once the resources could
    // be read.
    return strict && !complete ? kExitFindings : kExitOk;
}
