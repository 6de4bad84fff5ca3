#include "AddonsFolder.hpp"

#include "resources/HostTexts.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace orva {

namespace {
namespace fs = std::filesystem;

bool IsBundleName(const fs::path& path) {
    return path.extension() == ".bundle";
}
} // namespace

std::vector<std::string> BundlesAt(const std::string& path, std::string& error) {
    fs::path folder(path);
    if (!folder.has_filename())
        folder = folder.parent_path(); // "AddOns/" names the folder AddOns
    std::error_code ec;
    if (IsBundleName(folder) || !fs::is_directory(folder, ec))
        return {path};

    std::vector<std::string> bundles;
    // Links to folders are not followed, so a link loop cannot make the walk
    // endless; a link that is itself a bundle is taken.
    fs::recursive_directory_iterator it(folder, fs::directory_options::none, ec);
    for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
        if (!IsBundleName(it->path()))
            continue;
        if (it->is_directory(ec))
            bundles.push_back(it->path().string());
        it.disable_recursion_pending(); // a bundle's insides are its own
    }
    if (ec) {
        error = Format(HostText::AddonsFolderCannotRead, {path, ec.message()});
        return {};
    }
    if (bundles.empty()) {
        error = Format(HostText::AddonsFolderNoBundle, {path});
        return {};
    }
    std::sort(bundles.begin(), bundles.end());
    return bundles;
}

} // namespace orva
