/*
 * Instantiates SignatureAEngine for SmoothDesign here, matching the header's extern template
 * declaration.
 */
#include "engines/SmoothResearch.h"

#include "engines/SignatureAEngineImpl.h"

namespace varncomp
{

template class SignatureAEngine<SmoothDesign>;

} // namespace varncomp
