// orva-host: loads an add-on bundle, starts it as the host application
// does, shows what it registered, and ends it.
#include "AddonSession.hpp"
#include "HostReport.hpp"

#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

constexpr GSResModule kFirstResModule = 1;

void PrintUsage(std::ostream& out) {
    out << "usage: orva-host [--addon PATH]\n"
           "       orva-host --version\n"
           "Loads the add-on bundle PATH (default: the OrvaSuiteLibrary add-on built with this host),\n"
           "starts it and prints its name and its menu.\n";
}

// The add-on built with this host, found from where the executable lies so
// that a moved build folder still works; the build path otherwise.
std::string DefaultAddonPath() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path near = (exe.parent_path() / ORVA_DEFAULT_ADDON_RELATIVE).lexically_normal();
        if (fs::exists(near, ec))
            return near.string();
    }
    return ORVA_DEFAULT_ADDON_ABSOLUTE;
}

} // namespace

int main(int argc, char** argv) {
    std::string bundlePath;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--version") == 0 && argc == 2) {
            std::cout << "orva-host " << ORVA_HOST_VERSION << '\n';
            return 0;
        }
        if (std::strcmp(arg, "--help") == 0 && argc == 2) {
            PrintUsage(std::cout);
            return 0;
        }
        if (std::strcmp(arg, "--addon") == 0 && i + 1 < argc && bundlePath.empty()) {
            bundlePath = argv[++i];
            continue;
        }
        PrintUsage(std::cerr);
        return 2;
    }
    if (bundlePath.empty())
        bundlePath = DefaultAddonPath();

    orva::MenuRegistry menus;
    std::string error;
    std::unique_ptr<orva::AddonSession> session =
        orva::AddonSession::Start(bundlePath, APIAppl_Host, kFirstResModule, menus, error);
    if (session == nullptr) {
        std::cerr << "orva-host: " << error << '\n';
        return 1;
    }
    orva::PrintAddon(std::cout, *session, menus);
    const GSErrCode freeData = session->End();
    if (freeData != NoError) {
        std::cerr << "orva-host: " << session->Name().ToUTF8() << ": FreeData failed (error " << freeData
                  << ")\n";
        return 1;
    }
    return 0;
}
