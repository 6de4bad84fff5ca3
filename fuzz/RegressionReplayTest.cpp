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
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

class FuzzRegression : public testing::Test {
protected:
    void SetUp() override { OrvaFuzz::SetFailureHandler(RecordFailure); }
    void TearDown() override { OrvaFuzz::SetFailureHandler(nullptr); }
};

// Each folder names a target (a found input in another folder would never be
// replayed), and each of its files holds every property of that target.
TEST_F(FuzzRegression, EveryFoundInputHoldsEveryPropertyOfItsTarget) {
    ASSERT_TRUE(fs::is_directory(ORVA_FUZZ_REGRESSIONS));
    for (const fs::directory_entry& entry : fs::directory_iterator(ORVA_FUZZ_REGRESSIONS)) {
        if (!entry.is_directory())
            continue;
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        const auto target = Targets().find(name);
        if (target == Targets().end()) {
            ADD_FAILURE() << "regressions/" << name << " names no fuzz target";
            continue;
        }
        for (const fs::path& file : FilesIn(entry.path())) {
            SCOPED_TRACE(file.filename().string());
            std::ifstream in(file, std::ios::binary);
            ASSERT_TRUE(in) << file;
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(target->second(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
        }
    }
}

} // namespace
