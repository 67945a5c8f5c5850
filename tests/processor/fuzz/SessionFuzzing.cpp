/*
 * Runs one input through parseSession and, when the reader accepts it, checks the resulting
 * document against the parameter layout, then saves it in binary form and checks that it parses
 * again. checkParseSession picks the blob or text path, and brokenPromiseIn inspects the tree. The
 * first broken rule comes back as text. A rejected input, shown by a null result, is not a
 * failure.
 */
#include "SessionFuzzing.h"

#include "processor/NumberText.h"
#include "processor/ParameterLayout.h"
#include "processor/SessionRules.h"
#include "support/StateDocuments.h"

#include <array>

namespace varntest
{
namespace
{
// Compared with the first four input bytes read as a little-endian integer; on a match the input
// goes to the reader unchanged as a blob.
constexpr std::uint32_t binaryXmlMagic = 0x21324356;

// Linear search over the layout's ids. It returns -1 for any id the layout does not hold, and
// brokenPromiseIn then skips that child.
int parameterIndexOf (const juce::String& id)
{
    for (int i = 0; i < varncomp::param::count; ++i)
        if (varncomp::parameterIdAt (i) == id)
            return i;
    return -1;
}

// The tree the processor builds from a completed document must hold one
// "PARAM" per parameter, whose value JUCE reads as the rules read it, inside
// the parameter's range.
std::string brokenPromiseIn (const juce::ValueTree& tree, const juce::AudioProcessorValueTreeState& parameters)
{
    if (tree.getType().toString() != "VarnCompState")
        return "root of another type accepted";
    // A missing schema property passes; only a present one with a value other than "1" is a broken
    // promise.
    if (tree.hasProperty ("varncomp_schema") && tree.getProperty ("varncomp_schema").toString() != "1")
        return "foreign schema accepted";

    // Zero-initialised per-parameter tallies, so a duplicate PARAM and a missing one both show up
    // below as a count other than 1.
    std::array<int, varncomp::param::count> counts {};
    for (const auto& child : tree)
    {
        const auto id = child.getProperty ("id").toString();
        const int index = parameterIndexOf (id);
        if (index < 0)
            continue;
        if (child.getType().toString() != "PARAM")
            return "a child other than PARAM names " + id.toStdString();
        ++counts[static_cast<std::size_t> (index)];

        const auto& value = child.getProperty ("value");
        // The rules' own parser, which is empty for anything but a finite number, must agree with
        // the float that JUCE's var conversion gives.
        const auto validated = varncomp::readFiniteNumber (value.toString());
        const auto asLoaded = static_cast<float> (value);
        const auto range = parameters.getParameterRange (id);
        if (! validated || static_cast<float> (*validated) != asLoaded)
            return "value read differently: " + value.toString().toStdString();
        // Written as a negated conjunction so that a NaN, which fails every comparison, is
        // reported here.
        if (! (asLoaded >= range.start && asLoaded <= range.end))
            return "value outside its range: " + value.toString().toStdString();
    }

    for (int i = 0; i < varncomp::param::count; ++i)
        if (counts[static_cast<std::size_t> (i)] != 1)
            return "not exactly one value for " + varncomp::parameterIdAt (i).toStdString();
    return {};
}
} // namespace

std::string checkParseSession (const std::uint8_t* data, std::size_t size, const juce::AudioProcessorValueTreeState& parameters)
{
    // The size check comes first, so fewer than four bytes are never read as the magic number.
    const bool isBlob = size >= 4 && juce::ByteOrder::littleEndianInt (data) == binaryXmlMagic;
    const auto blob = isBlob ? juce::MemoryBlock (data, size) : framedText (std::string (reinterpret_cast<const char*> (data), size));
    const auto parsed = varncomp::session::parseSession (blob.getData(), static_cast<int> (blob.getSize()), parameters);
    if (parsed == nullptr)
        return {};

    const auto tree = juce::ValueTree::fromXml (*parsed);
    if (auto broken = brokenPromiseIn (tree, parameters); ! broken.empty())
        return broken;

    // Saved again as the processor saves it, the state passes the rules again.
    const auto resaved = tree.createXml();
    resaved->setAttribute ("varncomp_schema", "1");
    juce::MemoryBlock again;
    // copyXmlToBinary writes the binary form, so the second parse takes the blob path, not the
    // text framing.
    juce::AudioProcessor::copyXmlToBinary (*resaved, again);
    if (varncomp::session::parseSession (again.getData(), static_cast<int> (again.getSize()), parameters) == nullptr)
        return "a completed state is rejected when saved and read again";
    return {};
}

} // namespace varntest
