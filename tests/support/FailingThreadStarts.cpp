/*
 * Counts live FailingThreadStarts objects and, unless a sanitizer is built in, defines
 * pthread_create in the executable itself. That definition returns EAGAIN while the count is above
 * zero and otherwise forwards to the next pthread_create found after this one.
 */
#include "support/FailingThreadStarts.h"

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <pthread.h>

#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
#define VARN_THREAD_STARTS_INTERPOSED 0
#else
#define VARN_THREAD_STARTS_INTERPOSED 1
#endif

namespace
{
// Constant-initialised: threads may start before any constructor of this file.
std::atomic<int> openFailures { 0 };
} // namespace

namespace varncomp::test
{

FailingThreadStarts::FailingThreadStarts() noexcept
{
    openFailures.fetch_add (1);
}

FailingThreadStarts::~FailingThreadStarts()
{
    openFailures.fetch_sub (1);
}

bool FailingThreadStarts::available() noexcept
{
    return VARN_THREAD_STARTS_INTERPOSED != 0;
}

} // namespace varncomp::test

#if VARN_THREAD_STARTS_INTERPOSED

namespace
{
using ThreadCreate = int (*) (pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

ThreadCreate realThreadCreate() noexcept
{
    // Looked up once through dlsym with RTLD_NEXT, so later starts reuse the same pointer.
    static const auto resolved = reinterpret_cast<ThreadCreate> (dlsym (RTLD_NEXT, "pthread_create"));
    return resolved;
}
} // namespace

extern "C" int pthread_create (pthread_t* thread, const pthread_attr_t* attributes, void* (*start) (void*), void* argument)
{
    // The count is read on every start, so a start races only with a constructor or destructor
    // running at that moment.
    if (openFailures.load() > 0)
        return EAGAIN;
    return realThreadCreate() (thread, attributes, start, argument);
}

#endif
