// Every input a fuzzer once found a fault with, kept in regressions/NAME/,
// replayed through target NAME as the ordinary test suite builds it: the
// fault stays mended, with or without libFuzzer and the sanitizers.
#include "FuzzCheck.hpp"
#include "FuzzTargets.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::map<std::string, OrvaFuzz::Target>& Targets() {
    static const std::map<std::string, OrvaFuzz::Target> targets = {
#define ORVA_FUZZ_TARGET(name, function) {#name, OrvaFuzz::function},
#include "FuzzTargetList.inc"
#undef ORVA_FUZZ_TARGET
    };
    return targets;
}

void RecordFailure(const char* file, int line, const std::string& what) {
    ADD_FAILURE_AT(file, line) << "property failed: " << what;
}

std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().filename() != ".gitkeep")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

class FuzzRegression : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override { OrvaFuzz::SetFailureHandler(RecordFailure); }
    void TearDown() override { OrvaFuzz::SetFailureHandler(nullptr); }
};

TEST_P(FuzzRegression, EveryFoundInputHoldsEveryProperty) {
    const fs::path folder = fs::path(ORVA_FUZZ_REGRESSIONS) / GetParam();
    if (!fs::is_directory(folder))
        return; // nothing found yet for this target
    for (const fs::path& file : FilesIn(folder)) {
        SCOPED_TRACE(file.filename().string());
        std::ifstream in(file, std::ios::binary);
        ASSERT_TRUE(in) << file;
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(Targets().at(GetParam())(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                  0);
    }
}

std::vector<std::string> TargetNames() {
    std::vector<std::string> names;
    for (const auto& [name, target] : Targets())
        names.push_back(name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegression, testing::ValuesIn(TargetNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// A found input in a folder that names no target would never be replayed.
TEST(FuzzRegressionFolders, EachNamesATarget) {
    for (const fs::directory_entry& entry : fs::directory_iterator(ORVA_FUZZ_REGRESSIONS)) {
        if (!entry.is_directory())
            continue;
        EXPECT_EQ(Targets().count(entry.path().filename().string()), 1u) << entry.path();
    }
}

} // namespace
