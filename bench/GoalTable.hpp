// What the benchmark programs print after their runs: each benchmark's
// fastest repetition over all runs (the figure least disturbed by the rest
// of a shared machine), and a table of goals, each met or MISSED, never
// left out: a goal whose figure is missing is missed.
#pragma once

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace OrvaBench {

// The console reporter, keeping the fastest repetition of every benchmark
// ("Function/args") with its counters.
class FastestRuns : public benchmark::ConsoleReporter {
public:
    // In colour only on a terminal.
    FastestRuns() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !run.error_occurred) {
                const std::string key = run.run_name.function_name + "/" + run.run_name.args;
                const auto it = fastest_.find(key);
                if (it == fastest_.end() || run.GetAdjustedRealTime() < it->second.time)
                    fastest_[key] = {run.GetAdjustedRealTime(), run.counters};
            }
        ConsoleReporter::ReportRuns(runs);
    }

    // The fastest time, in the benchmark's unit; -1 when it has no figure
    // (it failed or was filtered out).
    double Time(const std::string& name, const std::string& args) const {
        const auto it = fastest_.find(name + "/" + args);
        return it == fastest_.end() ? -1 : it->second.time;
    }
    // A counter of that fastest repetition; -1 when there is none.
    double Counter(const std::string& name, const std::string& args, const std::string& counter) const {
        const auto it = fastest_.find(name + "/" + args);
        if (it == fastest_.end())
            return -1;
        const auto c = it->second.counters.find(counter);
        return c == it->second.counters.end() ? -1 : static_cast<double>(c->second);
    }

private:
    struct Fastest {
        double time;
        benchmark::UserCounters counters;
    };
    std::map<std::string, Fastest> fastest_;
};

// How many times faster the first figure is than the second (times or
// sizes); not a number when either is missing.
inline double Ratio(double other, double ours) {
    return other > 0 && ours > 0 ? other / ours : std::nan("");
}

class GoalTable {
public:
    void AtLeast(const std::string& name, double value, double goal) {
        goals_.push_back({name, value, goal, true});
    }
    void AtMost(const std::string& name, double value, double goal) {
        goals_.push_back({name, value, goal, false});
    }

    // Prints the goals; false when one is missed.
    bool Print() const {
        std::printf("\nGoals\n");
        bool met = true;
        for (const Goal& g : goals_) {
            // A missing figure (not a number) meets no goal.
            const bool ok = g.atLeast ? g.value >= g.goal : g.value <= g.goal;
            met = met && ok;
            std::printf("  %-6s %-60s %8.2f\n", ok ? "met" : "MISSED", g.name.c_str(), g.value);
        }
        std::printf("%s\n", met ? "every goal met" : "some goal MISSED");
        return met;
    }

private:
    struct Goal {
        std::string name;
        double value;
        double goal;
        bool atLeast;
    };
    std::vector<Goal> goals_;
};

// Hands the command line to Google Benchmark, with the repetitions of all
// benchmarks interleaved at random: the machine may be shared, and a busy
// moment then does not fall on one of them alone (a flag given on the
// command line still decides). Takes --runs=N, how many times every
// benchmark runs (3 unless given). False when an argument is not known,
// which has been told.
inline bool Initialize(int argc, char** argv, int& runs) {
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args{argv[0], interleave};
    runs = 3;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--runs=", 7) == 0)
            runs = std::atoi(argv[i] + 7);
        else
            args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    return !benchmark::ReportUnrecognizedArguments(count, args.data());
}

// Every benchmark, runs times, into reporter.
inline void RunAll(int runs, FastestRuns& reporter) {
    for (int run = 0; run < runs; ++run)
        benchmark::RunSpecifiedBenchmarks(&reporter);
}

} // namespace OrvaBench
