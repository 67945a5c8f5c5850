/*
 * Compiles the single shared instantiation of the signature-A engine for the Bus design.
 */
#include "engines/BusResearch.h"

#include "engines/SignatureAEngineImpl.h"

namespace varncomp
{

template class SignatureAEngine<BusDesign>;

} // namespace varncomp
