#pragma once

namespace varncomp::test
{

// While one of these is alive, every thread this test executable tries to
// start (pthread_create, interposed here) fails with EAGAIN, whichever thread
// asks; otherwise threads start as usual. Under a sanitizer, which interposes
// thread creation itself, it is unavailable and changes nothing.
class FailingThreadStarts
{
public:
    FailingThreadStarts() noexcept;
    ~FailingThreadStarts();
    FailingThreadStarts (const FailingThreadStarts&) = delete;
    FailingThreadStarts& operator= (const FailingThreadStarts&) = delete;

    static bool available() noexcept;
};

} // namespace varncomp::test
