// A world for the kit's library tests: the add-on in a real temporary
// folder, the in-process host with its project, and the user at the screen.
#pragma once

#include "KitPaths.hpp"
#include "ScratchFolder.hpp"
#include "TestHost.hpp"
#include "screen/Screen.hpp"
#include "screen/TestUser.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class LibraryFixture : public ::testing::Test {
protected:
    static constexpr short kCommonStrings = 32711; // the common table, international English

    void SetUp() override {
        ASSERT_TRUE(temp.IsValid());
        host.SetOwnLocation(Loc("AddOns/OrvaSuiteLibrary.bundle"));
        host.SetString(kCommonStrings, 13, u"Where is the OrvaSuite library?");
        host.SetString(kCommonStrings, 64, u"OK");
        host.SetString(kCommonStrings, 85, u"A library part is missing.");
        orva::screen::Screen::Get().SetUser(&user);
    }
    void TearDown() override {
        orva::screen::Screen::Get().SetUser(nullptr);
        EXPECT_EQ(std::vector<std::string>{}, user.Problems());
    }

    // The path of relative below the temporary folder, as UTF-8.
    std::string Path(const std::string& relative) const { return (temp.FsPath() / relative).string(); }
    IO::Location Loc(const std::string& relative) const {
        return IO::Location(GS::UniString(Path(relative).c_str(), GS::CC_UTF8));
    }
    BW_Location KitLoc(const std::string& relative) const { return LocationOf(Path(relative)); }
    // A part file (its first line may name its kind, "kind window").
    void Part(const std::string& relative, const std::string& content = "") const {
        temp.Write(relative, content);
    }
    void Folder(const std::string& relative) const {
        std::filesystem::create_directories(temp.FsPath() / relative);
    }
    GSErrCode AddLibrary(const std::string& relative) {
        return host.OpenProject().libraries.Add(Loc(relative));
    }
    // The number the host gave the part file at relative, 0 when it has none.
    Int32 HostIndexOf(const std::string& relative) const {
        const auto& parts = host.OpenProject().libraries.Parts().All();
        for (std::size_t i = 0; i < parts.size(); ++i)
            if (parts[i].file == Loc(relative))
                return static_cast<Int32>(i + 1);
        return 0;
    }
    static std::string PathOf(const IO::Location* location) {
        GS::UniString path;
        return location != nullptr && location->ToPath(&path) == NoError ? path.ToUTF8() : "<none>";
    }
    // Answers the folder dialog with the folder at relative, or cancels it
    // when relative is null.
    void UserPicks(const char* relative) {
        const std::string path = relative == nullptr ? std::string() : Path(relative);
        user.OnFolder([path](const orva::screen::FolderDialogView&) -> std::optional<IO::Location> {
            if (path.empty())
                return std::nullopt;
            return IO::Location(GS::UniString(path.c_str(), GS::CC_UTF8));
        });
    }

    ScratchFolder temp;
    TestHost host;
    orva::screen::TestUser user;
};
