#pragma once

#include "engines/StandInEngine.h"

namespace varncomp
{

// Stand-in: passes the signal through until the engine is built.
class RXLResearch : public StandInEngine
{
};

} // namespace varncomp
