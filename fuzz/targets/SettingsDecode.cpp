// The settings file decoder on any stored bytes: it never reads outside the
// buffer, every record it keeps has a key without ":", and where it stops at
// damage the records before are exactly those the bytes up to the damaged
// record give.
#include "BW_SettingsFormat.hpp"
#include "FuzzCheck.hpp"
#include "FuzzTargets.hpp"
#include "KitText.hpp"

#include <memory>

namespace OrvaFuzz {

int FuzzSettingsDecode(const std::uint8_t* data, std::size_t size) {
    // A buffer of exactly the input's size, so that a read past it is seen.
    std::unique_ptr<char[]> bytes(new char[size == 0 ? 1 : size]);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(data[i]);

    BW_List<BW_Setting> records;
    unsigned long damage = static_cast<unsigned long>(-1);
    const bool whole = BW_SettingsFormat_Decode(bytes.get(), size, records, &damage);
    for (long i = 0; i < records.count; ++i) {
        const BW_String& key = records[i].key;
        ORVA_FUZZ_CHECK(key.data != nullptr && key.length > 0);
        ORVA_FUZZ_CHECK(key.IndexOf(':', 0) < 0);
        ORVA_FUZZ_CHECK(records[i].value.data != nullptr);
    }
    if (whole)
        return 0;

    ORVA_FUZZ_CHECK_SAYS(damage < size, std::to_string(damage));
    if (damage >= size)
        return 0;
    BW_List<BW_Setting> before;
    ORVA_FUZZ_CHECK(BW_SettingsFormat_Decode(bytes.get(), damage, before, nullptr));
    ORVA_FUZZ_CHECK_SAYS(before.count == records.count, std::to_string(before.count) +
                                                            " records before the damage, " +
                                                            std::to_string(records.count) + " kept");
    for (long i = 0; i < before.count && i < records.count; ++i) {
        ORVA_FUZZ_CHECK(SameText(before[i].key, records[i].key));
        ORVA_FUZZ_CHECK(SameText(before[i].value, records[i].value));
    }
    return 0;
}

} // namespace OrvaFuzz
