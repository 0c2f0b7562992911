/*
 * Starts a process of the game for each run, hands it the house as a file in a temporary folder
 * and learns the verdict from its standard output. The HouseProof constructor returns once the
 * processes are spawned; after that a reader thread in each Child turns lines into atomic fields,
 * and HouseProof's getters combine those fields without waiting for a process. An outcome begins
 * as Running and ends as Won, Lost or Failed.
 */
#include "housegen/HouseProof.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "platform/core/Log.h"

// One child process of the game and the thread that reads its lines.
class HouseProof::Child {
public:
    Child(const std::string& houseText, float timeLimit, unsigned long long seed);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    Outcome Result() const { return outcome.load(); }
    float Progress() const { return progress.load(); }
    float RoundSeconds() const { return roundSeconds.load(); }

private:
    void Start(const std::string& houseText, unsigned long long seed);
    void Read(int fd);
    void TakeLine(const std::string& line);

    float timeLimit;
    std::filesystem::path folder;
    // Stays -1 while there is no process, which tells the destructor that there is nothing to
    // kill.
    pid_t child = -1;
    // Set once waitpid has returned: the system may then give the pid to another process, so the
    // destructor must no longer signal it.
    std::atomic<bool> reaped{false};
    // Written by the reader thread and polled from others, hence atomic, like the two numbers
    // below.
    std::atomic<Outcome> outcome{Outcome::Running};
    std::atomic<float> progress{0};
    std::atomic<float> roundSeconds{0};
    std::thread reader;
};

HouseProof::HouseProof(const std::string& houseText, float timeLimit, unsigned long long seed, int runs) {
    // At least one run, so that Result never calls an empty list won. A failed start ends the loop
    // and can leave Runs() below the number asked for.
    for (int run = 0; run < std::max(1, runs); ++run) {
        children.push_back(std::make_unique<Child>(houseText, timeLimit, RunSeed(seed, run)));
        // One line says why no child runs; the next would fail the same way.
        if (children.back()->Result() == Outcome::Failed) break;
    }
}

HouseProof::~HouseProof() = default;

// Run 0 keeps the seed itself; later products and sums wrap modulo 2^64.
unsigned long long HouseProof::RunSeed(unsigned long long seed, int run) {
    // Odd steps of the golden ratio apart: seeds of neighbouring houses do not share runs.
    return seed + static_cast<unsigned long long>(run) * 0x9E3779B97F4A7C15ull;
}

// Lost outranks Failed whatever the order of the children: Failed, Lost gives Lost, while Won,
// Running gives Running. That is why Failed is looked for only after the first loop has found no
// loss.
HouseProof::Outcome HouseProof::Result() const {
    bool allWon = true;
    for (const auto& run : children) {
        Outcome outcome = run->Result();
        if (outcome == Outcome::Lost) return Outcome::Lost;
        allWon = allWon && outcome == Outcome::Won;
    }
    for (const auto& run : children) {
        if (run->Result() == Outcome::Failed) return Outcome::Failed;
    }
    return allWon ? Outcome::Won : Outcome::Running;
}

HouseProof::Outcome HouseProof::RunResult(int run) const {
    return children.at(static_cast<size_t>(run))->Result();
}

// A child that wins keeps the share from its last progress line, so a won proof can stand below 1.
float HouseProof::Progress() const {
    float slowest = 1;
    for (const auto& run : children) slowest = std::min(slowest, run->Progress());
    return slowest;
}

float HouseProof::RoundSeconds() const {
    float longest = 0;
    for (const auto& run : children) longest = std::max(longest, run->RoundSeconds());
    return longest;
}

HouseProof::Child::Child(const std::string& houseText, float timeLimit, unsigned long long seed)
    : timeLimit(timeLimit) {
    Start(houseText, seed);
}

// The order matters: killing the process closes its end of the pipe, which ends the reader's
// blocking read, and only after the join is nobody using the fields or the folder.
HouseProof::Child::~Child() {
    if (child > 0 && !reaped.load()) kill(child, SIGKILL);
    if (reader.joinable()) reader.join();
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
}

void HouseProof::Child::Start(const std::string& houseText, unsigned long long seed) {
    folder = std::filesystem::temp_directory_path() /
             fmt::format("homeheist-proof-{}-{}", getpid(), std::random_device{}());
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::filesystem::path house = folder / "house.json";
    // The temporary stream closes at the end of this statement, so the file is written out before
    // the child is spawned.
    std::ofstream(house, std::ios::binary) << houseText;
    int pipeEnds[2];
    // The pipe is tried last, so the earlier failures leave no descriptors open.
    if (error || gameExecutable.empty() || pipe(pipeEnds) != 0) {
        hh::Debug::LogError("HouseProof: no child can run ({}); the house is not proven",
                            gameExecutable.empty() ? "the game's program is unknown" : "no folder or pipe");
        outcome = Outcome::Failed;
        return;
    }
    // Everything the child needs is made before the spawn.
    std::string limit = fmt::format("{}", timeLimit), seedText = std::to_string(seed);
    std::string data = folder.string(), houseFile = house.string(), log = (folder / "child.log").string();
    std::vector<std::string> args{gameExecutable, "--headless", "--mute",  "--autoplay", "--data", data,
                                  "--house",      houseFile,    "--prove", limit,        "--seed", seedText};
    // These pointers lead into the strings of args, which must stay unchanged until the spawn; the
    // null pointer marks the end of the list.
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    // Placed ahead of the inherited variables, so a lookup that takes the first match finds this
    // value even if the parent has its own.
    std::vector<std::string> entries{"ALSOFT_DRIVERS=null"};
    for (char** entry = environ; *entry; ++entry) entries.emplace_back(*entry);
    std::vector<char*> envp;
    envp.reserve(entries.size() + 1);
    for (auto& entry : entries) envp.push_back(entry.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    int spawned = posix_spawn(&child, gameExecutable.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its copy of the write end, or the reader would never see the end of
    // the stream after the child exits.
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        child = -1;
        hh::Debug::LogError("HouseProof: {} could not be started; the house is not proven", gameExecutable);
        outcome = Outcome::Failed;
        return;
    }
    reader = std::thread([this, fd = pipeEnds[0]] { Read(fd); });
}

void HouseProof::Child::Read(int fd) {
    std::string pending;
    char buffer[4096];
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) != 0;) {
        if (got < 0) {
            if (errno == EINTR) continue;
            break;
        }
        pending.append(buffer, static_cast<size_t>(got));
        // A read can stop in the middle of a line: "play" waits in pending until "ed 2.0" and its
        // newline arrive. Text after the last newline is dropped when the stream ends.
        for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
            TakeLine(pending.substr(0, end));
    }
    close(fd);
    int status = 0;
    waitpid(child, &status, 0);
    reaped = true;
    // A child that ends without a verdict (a crash, a kill) proves nothing.
    Outcome running = Outcome::Running;
    // Swaps only if the outcome is still Running, so a verdict already read survives however the
    // process ended.
    outcome.compare_exchange_strong(running, Outcome::Failed);
}

void HouseProof::Child::TakeLine(const std::string& line) {
    // The prefix may stand anywhere in the line, so text in front of it does no harm; lines
    // without it are ignored.
    size_t at = line.find(linePrefix);
    if (at == std::string::npos) return;
    std::string said = line.substr(at + std::char_traits<char>::length(linePrefix));
    float seconds = 0;
    if (std::sscanf(said.c_str(), "played %f", &seconds) == 1) {
        // With a limit of 240, "played 60.0" gives 0.25; time past the limit is held at 1.
        progress = std::min(1.0f, seconds / timeLimit);
    } else if (std::sscanf(said.c_str(), "won in %f", &seconds) == 1) {
        // Stored before the outcome, so whoever sees the verdict also sees its seconds.
        roundSeconds = seconds;
        outcome = Outcome::Won;
    } else if (said.starts_with("lost")) {
        std::sscanf(said.c_str(), "lost in %f", &seconds);
        roundSeconds = seconds;
        outcome = Outcome::Lost;
    }
}
