// Generated houses: the time to generate one, and to prove one (the bot plays it headless in a
// child process of the game, as the loading scene does) at each difficulty. With --sweep=N it
// proves N consecutive seeds at difficulties 1 to 3 instead, each in --runs=K children with random
// numbers of their own (default: as many as the loading scene asks for), and reports the share
// dropped when the first 1, 2 .. K of them must win:
//   build/HouseBench --benchmark_filter=Generate
//   build/HouseBench --sweep=100 --jobs=4 --runs=3

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "housegen/HouseGenerator.h"
#include "housegen/HouseLoading.h"
#include "housegen/HouseProof.h"
#include "housegen/HouseWriter.h"

namespace {

using Clock = std::chrono::steady_clock;

void UseTheGameBesideThisProgram() {
    HouseProof::gameExecutable =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "homeheist").string();
}

std::unique_ptr<HouseProof> StartProof(unsigned long long seed, int difficulty, int runs) {
    HousePlan plan = HouseGenerator::Plan(seed, difficulty);
    return std::make_unique<HouseProof>(
        HouseWriter::Write(plan), HouseLoading::TimeLimit(static_cast<int>(plan.items.size())), seed, runs);
}

// Every child has its verdict: the sweep counts each of them, not only the first loss.
bool AllDone(const HouseProof& proof) {
    for (int run = 0; run < proof.Runs(); ++run) {
        if (proof.RunResult(run) == HouseProof::Outcome::Running) return false;
    }
    return true;
}

void Generate(benchmark::State& state) {
    const int difficulty = static_cast<int>(state.range(0));
    unsigned long long seed = 0;
    for (auto _ : state) benchmark::DoNotOptimize(HouseGenerator::Generate(seed++, difficulty));
}
BENCHMARK(Generate)->DenseRange(1, 3)->Unit(benchmark::kMicrosecond);

// One proof as the loading scene runs it, start to verdict, in real time; the round's simulated
// seconds as a counter.
void Prove(benchmark::State& state) {
    const int difficulty = static_cast<int>(state.range(0));
    unsigned long long seed = 0;
    double won = 0, rounds = 0, simulated = 0;
    for (auto _ : state) {
        auto proof = StartProof(seed++, difficulty, HouseLoading().proofRuns);
        while (proof->Result() == HouseProof::Outcome::Running)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        won += proof->Result() == HouseProof::Outcome::Won ? 1 : 0;
        simulated += proof->RoundSeconds();
        ++rounds;
    }
    state.counters["won"] = won / rounds;
    state.counters["simulated_s"] = simulated / rounds;
}
BENCHMARK(Prove)->DenseRange(1, 3)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

struct Tally {
    int won = 0, dropped = 0, failed = 0;  // failed: the proof itself did not run to a verdict
    double proofSeconds = 0, roundSeconds = 0;
    std::vector<unsigned long long> droppedSeeds;
    std::vector<int> droppedWithRuns;  // [k - 1]: dropped when the first k children must win
};

void Sweep(int seeds, int jobs, int runs) {
    for (int difficulty = 1; difficulty <= 3; ++difficulty) {
        struct Running {
            unsigned long long seed;
            std::unique_ptr<HouseProof> proof;
            Clock::time_point started;
        };
        std::vector<Running> running;
        Tally tally;
        tally.droppedWithRuns.assign(static_cast<size_t>(runs), 0);
        unsigned long long next = 0;
        while (next < static_cast<unsigned long long>(seeds) || !running.empty()) {
            while (static_cast<int>(running.size()) < jobs && next < static_cast<unsigned long long>(seeds)) {
                running.push_back({next, StartProof(next, difficulty, runs), Clock::now()});
                ++next;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            std::erase_if(running, [&](Running& r) {
                if (!AllDone(*r.proof)) return false;
                HouseProof::Outcome outcome = r.proof->Result();
                bool lostYet = false;
                for (int run = 0; run < runs; ++run) {
                    lostYet = lostYet || r.proof->RunResult(run) != HouseProof::Outcome::Won;
                    tally.droppedWithRuns[static_cast<size_t>(run)] += lostYet ? 1 : 0;
                }
                tally.proofSeconds += std::chrono::duration<double>(Clock::now() - r.started).count();
                if (outcome == HouseProof::Outcome::Won) {
                    ++tally.won;
                    tally.roundSeconds += r.proof->RoundSeconds();
                } else {
                    ++tally.dropped;
                    tally.droppedSeeds.push_back(r.seed);
                    if (outcome == HouseProof::Outcome::Failed) ++tally.failed;
                }
                return true;
            });
        }
        std::string dropped, withRuns;
        for (unsigned long long seed : tally.droppedSeeds) dropped += fmt::format(" {}", seed);
        for (int run = 0; run < runs; ++run)
            withRuns += fmt::format(" {} must win: {:.0f}%;", run + 1,
                                    100.0 * tally.droppedWithRuns[static_cast<size_t>(run)] / seeds);
        fmt::print(
            "difficulty {}: {} seeds, {} won, {} dropped ({:.0f}%, {} of them without a verdict), {:.1f} s a "
            "proof ({} at once, {} children each), won rounds {:.1f} s simulated on average; dropped with"
            "{} dropped:{}\n",
            difficulty, seeds, tally.won, tally.dropped, 100.0 * tally.dropped / seeds, tally.failed,
            tally.proofSeconds / seeds, jobs, runs, tally.won ? tally.roundSeconds / tally.won : 0.0,
            withRuns, dropped);
        std::fflush(stdout);
    }
}

}  // namespace

int main(int argc, char** argv) {
    UseTheGameBesideThisProgram();
    int seeds = 0, jobs = 2, runs = HouseLoading().proofRuns;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--sweep=", 8) == 0) seeds = std::atoi(argv[i] + 8);
        if (std::strncmp(argv[i], "--jobs=", 7) == 0) jobs = std::max(1, std::atoi(argv[i] + 7));
        if (std::strncmp(argv[i], "--runs=", 7) == 0) runs = std::max(1, std::atoi(argv[i] + 7));
    }
    if (seeds > 0) {
        Sweep(seeds, jobs, runs);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
