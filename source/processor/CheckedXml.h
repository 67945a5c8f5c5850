#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <string_view>

namespace varncomp::session
{

// Parses XML text that comes from outside (UTF-8 bytes: a stored state, a
// preset file) with JUCE's parser, but only when it passes the pre-scan
// (see passesXmlPreScan) twice: on its bytes, and on the characters JUCE's
// decoder makes of the very string that is then handed to the parser. The
// check and the parser therefore read the same markup. Returns null when the
// text is refused or does not parse. Any thread; allocates.
std::unique_ptr<juce::XmlElement> parseCheckedXml (std::string_view text);

} // namespace varncomp::session
