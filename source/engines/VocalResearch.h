#pragma once

#include "engines/StandInEngine.h"

namespace varncomp
{

// Stand-in: passes the signal through until the engine is built.
class VocalResearch : public StandInEngine
{
};

} // namespace varncomp
