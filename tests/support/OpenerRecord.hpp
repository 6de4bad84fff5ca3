// What the recording opener (RecordingOpener.cpp) was started with: one run
// per entry, in order, read back from its record file.
#pragma once

#include <cstddef>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct OpenerRun {
    long pid = 0;
    std::vector<std::string> arguments;
};

// The runs recorded in the file; an unreadable or damaged tail is left out.
inline std::vector<OpenerRun> ReadOpenerRuns(const std::string& recordFile) {
    std::ifstream in(recordFile, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<OpenerRun> runs;
    std::size_t at = 0;
    auto number = [&](char end, long& value) {
        const std::size_t stop = bytes.find(end, at);
        if (stop == std::string::npos || stop == at)
            return false;
        value = std::stol(bytes.substr(at, stop - at));
        at = stop + 1;
        return true;
    };
    while (at < bytes.size()) {
        OpenerRun run;
        long count = 0;
        if (!number(' ', run.pid) || !number('\n', count))
            break;
        for (long i = 0; i < count; ++i) {
            long size = 0;
            if (!number('\n', size) || at + static_cast<std::size_t>(size) + 1 > bytes.size())
                return runs;
            run.arguments.push_back(bytes.substr(at, static_cast<std::size_t>(size)));
            at += static_cast<std::size_t>(size) + 1;
        }
        runs.push_back(run);
    }
    return runs;
}
