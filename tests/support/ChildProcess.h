#pragma once

// Runs a piece of a test in a forked child process, so that a crash, a hang
// or a process-wide setting (a resource limit, a signal disposition) stays in
// the child and fails only that piece.

#include <chrono>
#include <functional>
#include <string>

namespace varntest
{

struct ChildOutcome
{
    enum class Kind
    {
        kept,     // the body ran to its end and returned true
        broken,   // the body ran to its end and returned false
        crashed,  // the child ended without answering (signal or early exit)
        timedOut, // the child did not answer in time and was killed
        notRun    // no child could be started
    };

    Kind kind = Kind::notRun;
    int detail = 0; // the signal or exit status of a crashed child

    bool kept() const noexcept { return kind == Kind::kept; }
    std::string describe() const;
};

// Forks, runs `body` in the child and reports what became of it. The parent
// waits for the child's answer on a pipe for at most `limit`, then kills it.
// The child shares nothing with the parent afterwards: whatever the body
// changes is lost with the child, so it must compute its verdict itself.
ChildOutcome runInChildProcess (const std::function<bool()>& body, std::chrono::milliseconds limit);

} // namespace varntest
