/*
 * Runs a predicate in a forked child and reports whether it returned true, returned false or
 * threw, died without answering, or overran a time limit. The child answers with one byte through
 * a pipe and leaves with _exit. The parent polls the read end until the deadline and reads the
 * byte, killing a child that is late. It then always reaps the child with waitpid.
 */
#include "support/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace varntest
{
namespace
{
constexpr char keptByte = 'k';
constexpr char brokenByte = 'b';

[[noreturn]] void answerAndExit (int writeEnd, bool kept)
{
    const char answer = kept ? keptByte : brokenByte;
    // If the write fails, the parent reads nothing and reports a crash with exit status 0.
    [[maybe_unused]] const auto written = ::write (writeEnd, &answer, 1);
    ::_exit (0);
}

// Waits until the pipe has data or is closed, or until the deadline passes.
bool answerArrivesBefore (int readEnd, std::chrono::steady_clock::time_point deadline)
{
    for (;;)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - std::chrono::steady_clock::now());
        // Remaining time is recomputed on each pass, so an interrupted poll does not extend the
        // deadline.
        if (left.count() <= 0)
            return false;
        pollfd watched { readEnd, POLLIN, 0 };
        // Readiness also covers a closed pipe: a child that dies without writing wakes the poll,
        // and the read then returns 0 bytes.
        const int ready = ::poll (&watched, 1, static_cast<int> (left.count()));
        if (ready > 0)
            return true;
        // EINTR retries; any other poll error is treated as a timeout.
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

int waitForExit (pid_t child)
{
    int status = 0;
    // Retries on EINTR, so the child is reaped even after a signal. This also applies after the
    // SIGKILL for a timeout.
    while (::waitpid (child, &status, 0) < 0 && errno == EINTR)
    {
    }
    return status;
}
} // namespace

std::string ChildOutcome::describe() const
{
    switch (kind)
    {
        case Kind::kept:
            return "kept its promise";
        case Kind::broken:
            return "broke its promise";
        case Kind::crashed:
            return "crashed (status " + std::to_string (detail) + ")";
        case Kind::timedOut:
            return "did not finish in time";
        case Kind::notRun:
            break;
    }
    // notRun and any unlisted kind fall through to this text.
    return "could not be started";
}

ChildOutcome runInChildProcess (const std::function<bool()>& body, std::chrono::milliseconds limit)
{
    int ends[2] {};
    if (::pipe (ends) != 0)
        return {};

    // The deadline is taken before fork, so fork's own cost counts against the limit.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    const pid_t child = ::fork();
    if (child < 0)
    {
        ::close (ends[0]);
        ::close (ends[1]);
        return {};
    }
    if (child == 0)
    {
        ::close (ends[0]);
        bool kept = false;
        try
        {
            kept = body();
        }
        catch (...)
        {
            // An exception in the body is reported as a broken promise, not a crash.
            kept = false;
        }
        answerAndExit (ends[1], kept);
    }

    ::close (ends[1]);
    ChildOutcome outcome;
    if (! answerArrivesBefore (ends[0], deadline))
    {
        ::kill (child, SIGKILL);
        outcome.kind = ChildOutcome::Kind::timedOut;
    }
    else
    {
        char answer = 0;
        const auto got = ::read (ends[0], &answer, 1);
        outcome.kind =
            got == 1 ? (answer == keptByte ? ChildOutcome::Kind::kept : ChildOutcome::Kind::broken) : ChildOutcome::Kind::crashed;
    }
    ::close (ends[0]);

    const int status = waitForExit (child);
    if (outcome.kind == ChildOutcome::Kind::crashed)
        outcome.detail = WIFSIGNALED (status) ? WTERMSIG (status) : WEXITSTATUS (status);
    return outcome;
}

} // namespace varntest
