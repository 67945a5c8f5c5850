#pragma once

#include "engines/StandInEngine.h"

namespace varncomp
{

// Stand-in: passes the signal through until the engine is built.
class CleanCompressor : public StandInEngine
{
public:
    void prepare (double, float researchAmount) noexcept
    {
        research = {};
        research.active = true;
        research.amount = research.target = researchAmount;
    }

    void reset (float researchAmount) noexcept
    {
        research.amount = research.target = researchAmount;
    }
};

} // namespace varncomp
