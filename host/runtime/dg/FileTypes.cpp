// FTM: file types and their managers.
#include "FTM.hpp"

#include "Platform.hpp"
#include "dg/FileTypeRegistry.hpp"

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// The manager's number is kept with the type so that the manager's destructor can find and remove
// its own entries.
struct Registered {
    unsigned int manager;
    FTM::FileType type;
};

// The map is built on first use, so a manager created during static initialisation finds it ready.
std::map<FTM::TypeID, Registered>& Types() {
    static std::map<FTM::TypeID, Registered> types;
    return types;
}

unsigned int sLastManager = 0;
FTM::TypeID sLastType = 0;

// 8-bit text in the application's default encoding, every byte a character.
GS::UniString FromDefaultEncoding(const char* text) {
    if (text == nullptr)
        return GS::UniString();
    const std::size_t bytes = std::strlen(text);
    // The first call has no buffer and only measures; the second fills exactly n units. Zero or a
    // negative count gives an empty string.
    const long n = Platform::DecodeToUTF16(Platform::kDefaultTextEncoding, text, bytes, nullptr, 0);
    if (n <= 0)
        return GS::UniString();
    std::vector<char16_t> units(static_cast<std::size_t>(n));
    Platform::DecodeToUTF16(Platform::kDefaultTextEncoding, text, bytes, units.data(), units.size());
    return GS::UniString(reinterpret_cast<const GS::UniChar*>(units.data()), units.size());
}

} // namespace

namespace FTM {

FileType::FileType(const char* description, const char* extensions, unsigned int creator,
                   unsigned int typeCode, short iconId, const FileTypeRecognizer* /*recognizer*/,
                   const char* /*mimeType*/, bool visible)
    : description_(FromDefaultEncoding(description)), extensions_(FromDefaultEncoding(extensions)),
      creator_(creator), typeCode_(typeCode), iconId_(iconId), visible_(visible) {}

FileTypeManager::FileTypeManager(const char* /*name*/) : managerId_(++sLastManager) {}

FileTypeManager::~FileTypeManager() {
    auto& types = Types();
    // erase returns the entry after the removed one, so the loop must not advance again. Pointers
    // from FindFileType to these types end here.
    for (auto it = types.begin(); it != types.end();)
        it = it->second.manager == managerId_ ? types.erase(it) : std::next(it);
}

TypeID FileTypeManager::AddType(const FileType& type, GroupID group) {
    if (group != RootGroup)
        return 0;
    // Skips 0, which AddType returns for failure, and RootGroup, which is not a type.
    if (++sLastType == 0 || sLastType == RootGroup)
        sLastType = 1;
    Types().emplace(sLastType, Registered{managerId_, type});
    return sLastType;
}

} // namespace FTM

namespace orva::dg {

// The pointer leads into the map. Adding other types does not move it; it holds until the type's
// manager is destroyed.
const FTM::FileType* FindFileType(FTM::TypeID id) {
    auto it = Types().find(id);
    return it != Types().end() ? &it->second.type : nullptr;
}

} // namespace orva::dg
