/*
 * Explicitly instantiates the signature-A engine core for the Pumping design.
 */
#include "engines/PumpingResearch.h"

#include "engines/SignatureAEngineImpl.h"

namespace varncomp
{

template class SignatureAEngine<PumpingDesign>;

} // namespace varncomp
