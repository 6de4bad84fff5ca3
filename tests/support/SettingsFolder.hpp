// A real settings folder for one test, with the add-on's own settings file
// (OrvaSuiteLibrary_220.cfg) written and read in its plain form: "$key:
// value" records, without the exchange of the 4-bit halves that the stored
// form adds. Needs the kit's settings format (bwkit).
#pragma once

#include "BW_SettingsFormat.hpp"
#include "ScratchFolder.hpp"

#include <cstdlib>
#include <string>

class SettingsFolder {
public:
    static constexpr const char* kOwnFile = "OrvaSuiteLibrary_220.cfg";
    static constexpr const char* kSuiteFile = "OrvaPlugins.cfg";

    // With the add-on's own file holding plain ("" for no file).
    explicit SettingsFolder(const std::string& plainOwn = "") {
        if (!plainOwn.empty())
            WriteOwn(plainOwn);
    }

    const std::string& Path() const { return folder_.Path(); }
    // For a program run with this folder as its settings folder.
    std::string Environment() const { return "ORVA_SETTINGS_DIR=" + folder_.Path(); }
    // Makes this process use the folder.
    void UseHere() const { ::setenv("ORVA_SETTINGS_DIR", folder_.Path().c_str(), 1); }

    bool WriteOwn(const std::string& plain) const { return folder_.Write(kOwnFile, Swapped(plain)); }
    // The settings file shared by the add-ons of the suite.
    bool WriteSuiteWide(const std::string& plain) const { return folder_.Write(kSuiteFile, Swapped(plain)); }
    // Whether a file of that name lies in the folder.
    bool Holds(const std::string& name) const { return folder_.Exists(name); }
    // Whether anything of an update check's download lies in the folder:
    // its file ("__updcf__-….tmp"), the download's own file beside it, or
    // the fixed name earlier releases used.
    bool HoldsDownload() const { return folder_.HoldsNameWith("__updcf__"); }
    std::vector<std::string> Entries() const { return folder_.Entries(); }
    // The plain text of the add-on's own file, or "<missing>".
    std::string Own() const { return Plain(kOwnFile); }
    // The plain text of the suite-wide file, or "<missing>".
    std::string SuiteWide() const { return Plain(kSuiteFile); }
    // The plain text of any settings file in the folder, or "<missing>".
    std::string Plain(const std::string& name) const {
        const std::string bytes = folder_.Read(name);
        return bytes == "<missing>" ? bytes : Swapped(bytes);
    }

private:
    static std::string Swapped(std::string bytes) {
        BW_SettingsFormat_SwapNibbles(bytes.data(), bytes.size());
        return bytes;
    }

    ScratchFolder folder_;
};
