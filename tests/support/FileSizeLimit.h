#pragma once

// Runs a piece of a test in a child process whose files may grow to a few
// bytes only, as on a full disk or under a quota: writes past the limit come
// back short, then fail.

#include "support/ChildProcess.h"

#include <csignal>
#include <sys/resource.h>

namespace varntest
{

template <typename Body>
ChildOutcome runWithFileSizeLimit (rlim_t bytes, Body&& body)
{
    return runInChildProcess (
        [&]
        {
            // Past the limit the kernel would otherwise end the process.
            std::signal (SIGXFSZ, SIG_IGN);
            const rlimit limit { bytes, bytes };
            return ::setrlimit (RLIMIT_FSIZE, &limit) == 0 && body();
        },
        std::chrono::milliseconds (20000));
}

} // namespace varntest
