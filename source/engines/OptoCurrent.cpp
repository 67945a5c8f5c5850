/*
 * Compiles the signature-A engine instantiation for the Opto design here.
 */
#include "engines/OptoCurrent.h"

#include "engines/SignatureAEngineImpl.h"

namespace varncomp
{

template class SignatureAEngine<OptoDesign>;

} // namespace varncomp
