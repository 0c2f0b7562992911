#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace hh::test {

// Runs the tests matching `filter` in a child copy of this test program with extra environment
// (settings a library reads once per process, such as OpenAL Soft's driver); returns its exit
// status.
inline int RunChild(const std::string& filter,
                    const std::vector<std::pair<std::string, std::string>>& environment) {
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filterArgument = "--gtest_filter=" + filter;
    // Everything the child needs is built before the fork: only exec runs in it.
    std::vector<std::string> entries;
    for (const auto& [name, value] : environment) entries.push_back(name + "=" + value);
    for (char** entry = environ; *entry; ++entry) entries.emplace_back(*entry);
    std::vector<char*> envp;
    for (auto& entry : entries) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<char*> argv{self.data(), filterArgument.data(), nullptr};
    pid_t child = fork();
    if (child == 0) {
        execve(self.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// An OpenAL Soft configuration that writes the mixed output, mono 16-bit at 44.1 kHz, to `wav`.
inline std::string WaveDriverConf(const std::filesystem::path& wav) {
    return "[general]\nchannels = mono\nsample-type = int16\nfrequency = 44100\n"
           "output-limiter = false\ndither = false\n[wave]\nfile = " +
           wav.string() + "\n";
}

}  // namespace hh::test
