#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace hh::test {

// Stops the calling process where it stands, as a debugger's breakpoint would.
inline void StopHere() {
    raise(SIGSTOP);
}

// Runs `body` in a child process. When the child reaches StopHere it is killed there, as a kill
// at that exact moment would; returns whether it stopped (false: it ran to the end or crashed).
inline bool KillAtStopPoint(const std::function<void()>& body) {
    pid_t child = fork();
    if (child == 0) {
        body();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, WUNTRACED);
    const bool stopped = WIFSTOPPED(status);
    if (stopped) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    return stopped;
}

}  // namespace hh::test
