// load-cycles: the add-on loaded, started, ended and unloaded again and
// again; what grows from one load to the next is left behind by each.
#include "BundleFacts.hpp"
#include "HostUnderTest.hpp"
#include "ProcessFigures.hpp"
#include "TestCatalogue.hpp"
#include "ValidatorTest.hpp"

#include <algorithm>
#include <iostream>
#include <map>

namespace orva::validate {

namespace {

// Resident memory may grow this much, plus this much a load, before it
// counts as left behind: allocators keep freed memory for reuse.
// (The library add-on grows by 0.1 MiB over 450 loads.)
constexpr std::size_t kResidentSlack = 2u * 1024u * 1024u;
constexpr std::size_t kResidentPerLoad = 4u * 1024u;

std::string MiB(std::size_t bytes) {
    const std::size_t tenths = (bytes * 10 + 512 * 1024) / (1024 * 1024);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " MiB";
}

// "/dev/null ×45, socket:[…] ×2": what the new descriptors refer to.
std::string NewDescriptors(const std::vector<std::string>& before, const std::vector<std::string>& after) {
    std::map<std::string, long> counts;
    for (const std::string& target : after)
        ++counts[target.compare(0, 7, "socket:") == 0 ? "a socket" : target];
    for (const std::string& target : before)
        --counts[target.compare(0, 7, "socket:") == 0 ? "a socket" : target];
    std::string text;
    for (const auto& [target, count] : counts)
        if (count > 0)
            text += (text.empty() ? "" : ", ") + target + " ×" + std::to_string(count);
    return text;
}

class LoadCycles final : public ValidatorTest {
public:
    LoadCycles()
        : ValidatorTest("load-cycles", 5,
                        "50 loads and unloads (500 at strictness 10) leave no descriptor, resident memory or "
                        "sanitizer leak report behind, and the module unloaded") {}

    // 50 loads and unloads up to strictness 5, then 90 more a level, 500
    // at 10.
    TestPlan Plan(int strictness) const override {
        TestPlan plan = ValidatorTest::Plan(strictness);
        plan.cycles = strictness <= kDefaultStrictness ? 50 : 50 + (strictness - kDefaultStrictness) * 90;
        return plan;
    }
    JobResult Run(const Job& job) const override;
};

} // namespace

JobResult LoadCycles::Run(const Job& job) const {
    JobResult result;
    Findings& found = result.findings;
    const int cycles = std::max(1, job.cycles);
    // The first loads fill the caches the process keeps (the resource
    // reader's, the C++ runtime's): growth counts from here on.
    const int warm = std::min(cycles, std::max(5, cycles / 10));
    std::vector<std::string> descriptors;
    std::size_t resident = 0;
    bool freeDataTold = false;
    bool leftTold = false;
    int done = 0;
    for (int load = 1; load <= cycles; ++load) {
        if (load % 50 == 1)
            std::cout << "load " << load << " of " << cycles << std::endl;
        HostUnderTest host(job.bundle);
        std::string error;
        if (!host.Start(nullptr, error)) {
            found.Fail("load " + std::to_string(load) + ": " + error);
            break;
        }
        const GSErrCode freeData = host.End();
        if (freeData != NoError && !freeDataTold) {
            freeDataTold = true;
            found.Fail("load " + std::to_string(load) + ": FreeData answered " + std::to_string(freeData));
        }
        const std::string left = LeftOnRunLoop();
        if (!left.empty() && !leftTold) {
            leftTold = true;
            found.Fail("load " + std::to_string(load) + ": after FreeData the add-on left " + left +
                       " on the host's run loop");
        }
        done = load;
        if (load == warm) {
            descriptors = OpenDescriptors();
            resident = ResidentBytes();
        }
    }
    if (done < warm)
        return result;
    const int measured = done - warm;
    const std::vector<std::string> after = OpenDescriptors();
    const std::size_t residentAfter = ResidentBytes();
    if (after.size() > descriptors.size())
        found.Fail(std::to_string(after.size() - descriptors.size()) + " descriptors more after " +
                   std::to_string(measured) +
                   " further loads and unloads: " + NewDescriptors(descriptors, after));
    found.Note(std::to_string(done) + " loads; descriptors after load " + std::to_string(warm) + ": " +
               std::to_string(descriptors.size()) + ", at the end: " + std::to_string(after.size()));
    found.Note("resident memory after load " + std::to_string(warm) + ": " + MiB(resident) +
               ", at the end: " + MiB(residentAfter));
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's allocator holds freed memory back on purpose; its leak
    // report at the end of the process takes the place of this figure.
    found.Note("resident memory not judged under the address sanitizer (its leak report is)");
#else
    const std::size_t allowed = kResidentSlack + kResidentPerLoad * static_cast<std::size_t>(measured);
    if (residentAfter > resident + allowed)
        found.Fail("resident memory grew by " + MiB(residentAfter - resident) + " over " +
                   std::to_string(measured) + " further loads and unloads (" + MiB(resident) + " to " +
                   MiB(residentAfter) + "; at most " + MiB(allowed) + " is taken for the allocator's own)");
#endif
    const std::string module = DescribeBundle(job.bundle).module;
    if (IsMapped(module))
        found.Fail(module + " stays mapped after the add-on was unloaded: its state outlives FreeData, and a "
                            "new load does not start afresh");
    return result;
}

const ValidatorTest& LoadCyclesTest() {
    static const LoadCycles test;
    return test;
}

} // namespace orva::validate
