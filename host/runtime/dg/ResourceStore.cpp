/*
 * Keeps each module's dialogs, icons and folder in one map and its chosen language in another.
 * Load runs both resource files through the same template with their own parsers and gathers the
 * errors, while Set takes tables that are already built. The Find methods then look up the module
 * first and the number second, giving null when either is unknown.
 */
#include "dg/ResourceStore.hpp"

#include "dg/DialogResourceReader.hpp"
#include "dg/IconResourceReader.hpp"
#include "resources/HostLanguage.hpp"

#include <sys/stat.h>

namespace orva::dg {

namespace {
bool FileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Reads one file with its parser; a missing file reads as no resources.
template <typename Table, typename Parse>
void LoadFile(const std::string& folder, const char* name, Parse parse, Table& table,
              std::vector<ResourceError>& errors) {
    const std::string path = folder + "/" + name;
    // Cleared first, so a missing or unreadable file leaves no resources behind.
    table.clear();
    if (!FileExists(path))
        return;
    std::string bytes;
    ResourceError error;
    // The parser runs only when the read succeeded; either failure arrives in the same error.
    if (!ReadResourceFile(path, bytes, error) || !parse(bytes, table, error)) {
        error.file = name; // as the resources folder names it
        errors.push_back(error);
    }
}
} // namespace

bool ResourceStore::Load(GSResModule module, const std::string& folder, std::vector<ResourceError>& errors) {
    // errors may already hold entries from earlier loads, so success is judged by growth, not by
    // emptiness.
    const std::size_t before = errors.size();
    // Filled aside and moved in at the end. A fault in dialogs.txt does not stop icons.txt from
    // being read, and the old resources are replaced even then.
    Module loaded;
    loaded.folder = folder;
    LoadFile(folder, "dialogs.txt", ParseDialogResources, loaded.dialogs, errors);
    LoadFile(folder, "icons.txt", ParseIconResources, loaded.icons, errors);
    modules_[module] = std::move(loaded);
    return errors.size() == before;
}

void ResourceStore::Set(GSResModule module, DialogResourceTable dialogs, IconResourceTable icons,
                        const std::string& folder) {
    modules_[module] = Module{folder, std::move(dialogs), std::move(icons)};
}

void ResourceStore::Forget(GSResModule module) {
    modules_.erase(module);
    languages_.erase(module);
}

void ResourceStore::SetLanguage(GSResModule module, int language) {
    if (language < 0)
        languages_.erase(module);
    else
        languages_[module] = language;
}

int ResourceStore::Language(GSResModule module) const {
    auto found = languages_.find(module);
    // The host's language is asked for on each call, not stored, for modules without their own.
    return found != languages_.end() ? found->second : HostLanguage();
}

// The pointer leads into the store and must not be kept across a Load, Set or Forget of the same
// module.
const DialogResource* ResourceStore::FindDialog(GSResModule module, short number) const {
    auto m = modules_.find(module);
    if (m == modules_.end())
        return nullptr;
    auto d = m->second.dialogs.find(number);
    return d != m->second.dialogs.end() ? &d->second : nullptr;
}

const IconResource* ResourceStore::FindIcon(GSResModule module, short number) const {
    auto m = modules_.find(module);
    if (m == modules_.end())
        return nullptr;
    auto i = m->second.icons.find(number);
    return i != m->second.icons.end() ? &i->second : nullptr;
}

std::string ResourceStore::Folder(GSResModule module) const {
    auto m = modules_.find(module);
    return m != modules_.end() ? m->second.folder : std::string();
}

} // namespace orva::dg
