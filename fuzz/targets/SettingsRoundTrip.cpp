// A settings file of any bytes, loaded, saved and loaded again through the
// store itself, on a real file: the second load succeeds and gives exactly
// the records of the first, so that saving never changes or loses what was
// read.
#include "BW_AddonSettings.hpp"
#include "FuzzCheck.hpp"
#include "FuzzTargets.hpp"
#include "KitText.hpp"
#include "ProcessFolder.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace OrvaFuzz {

namespace {

// One entry as the store handed it out, kept outside the store so that the first load's entries
// can still be compared after the second load.
struct Record {
    BW_String key;
    BW_String value;
};

// The settings folder: the process's own.
const std::string& SettingsFolder() {
    // The initialiser runs once, on the first call, so the environment variable is set before the
    // store is first used here. The reference is kept, not a copy, so the string ProcessFolder
    // returns must outlive it.
    static const std::string& folder = [&]() -> const std::string& {
        const std::string& made = ProcessFolder("orva-fuzz-settings", true);
        ::setenv("ORVA_SETTINGS_DIR", made.empty() ? "/nonexistent" : made.c_str(), 1);
        return made;
    }();
    return folder;
}

// Takes the entries in index order across all add-ons; the comparison below relies on that order.
std::vector<Record> Records() {
    std::vector<Record> records;
    for (long i = 0; i < BW_AddonSettings_GetCount(BW_AddonSettings_AllAddons); ++i) {
        Record r;
        BW_AddonSettings_Get(BW_AddonSettings_AllAddons, i, &r.key, &r.value);
        records.push_back(r);
    }
    return records;
}

} // namespace

int FuzzSettingsRoundTrip(const std::uint8_t* data, std::size_t size) {
    if (SettingsFolder().empty())
        return 0;
    const std::string file = SettingsFolder() + "/OrvaPlugins.cfg";
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr)
        return 0;
    // An empty input passes too: fwrite returns 0, which equals size, and the store then loads an
    // empty file.
    const bool written = std::fwrite(data, 1, size, out) == size;
    // fclose comes first in the condition so that the file is closed even after a short write; it
    // also flushes, so a late write error shows up here.
    if (std::fclose(out) != 0 || !written)
        return 0;

    // The result is ignored because arbitrary bytes may be damaged; whatever records were kept are
    // still compared.
    BW_AddonSettings_Load(BW_AddonSettings_AllAddons, false);
    const std::vector<Record> first = Records();
    ORVA_FUZZ_CHECK(BW_AddonSettings_Save(BW_AddonSettings_AllAddons));
    ORVA_FUZZ_CHECK(BW_AddonSettings_Load(BW_AddonSettings_AllAddons, false));
    const std::vector<Record> second = Records();

    ORVA_FUZZ_CHECK_SAYS(first.size() == second.size(), std::to_string(first.size()) + " records loaded, " +
                                                            std::to_string(second.size()) +
                                                            " after saving them");
    // Pairs are matched by position, so a changed order fails as well as a changed text.
    for (std::size_t i = 0; i < first.size() && i < second.size(); ++i) {
        ORVA_FUZZ_CHECK_SAYS(SameText(first[i].key, second[i].key),
                             "key " + Units(first[i].key) + " saved and loaded as " + Units(second[i].key));
        ORVA_FUZZ_CHECK_SAYS(SameText(first[i].value, second[i].value), "value " + Units(first[i].value) +
                                                                            " saved and loaded as " +
                                                                            Units(second[i].value));
    }
    return 0;
}

} // namespace OrvaFuzz
