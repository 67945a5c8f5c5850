#pragma once

#include <cstdint>

namespace varncomp::accent
{

// Stand-in: remembers nothing; restore accepts any snapshot and forgets it.
class GrooveMemory
{
public:
    struct BarHit
    {
        float position = 0.0f;
        std::int32_t lane = 0;
        float levelDb = -120.0f;
        float prominence = 1.0f;
    };

    struct Bar
    {
        std::int64_t number = 0;
        float lengthQuarters = 4.0f;
        std::int32_t hitCount = 0;
        BarHit hits[128] {};
    };

    struct Snapshot
    {
        Bar bars[8] {};
        std::int32_t count = 0;
    };

    std::int32_t count = 0;
    std::int32_t head = -1;

    bool restore (const Snapshot&) noexcept { return true; }
    void clear() noexcept
    {
        count = 0;
        head = -1;
    }
    Snapshot snapshot() const noexcept { return {}; }
};

} // namespace varncomp::accent
