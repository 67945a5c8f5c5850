#include "processor/CheckedXml.h"

#include "processor/XmlPreScan.h"

#include <string>

namespace varncomp::session
{
namespace
{
// Markup is ASCII, so every other character can stand as one byte the
// markup rules take for plain text.
constexpr char nonAsciiStandIn = '\x80';

// The characters of `text` as JUCE's parser will step through them.
std::string markupView (const juce::String& text)
{
    std::string view;
    view.reserve (text.getNumBytesAsUTF8());
    for (auto character = text.getCharPointer(); ! character.isEmpty();)
    {
        const auto c = character.getAndAdvance();
        view.push_back (c < 0x80 ? static_cast<char> (c) : nonAsciiStandIn);
    }
    return view;
}
} // namespace

std::unique_ptr<juce::XmlElement> parseCheckedXml (std::string_view text)
{
    if (! passesXmlPreScan (text))
        return nullptr;
    const auto decoded = juce::String::fromUTF8 (text.data(), static_cast<int> (text.size()));
    if (! passesXmlMarkupRules (markupView (decoded)))
        return nullptr;
    return juce::parseXML (decoded);
}

} // namespace varncomp::session
