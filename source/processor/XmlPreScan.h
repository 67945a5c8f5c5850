#pragma once

#include <string_view>

namespace varncomp::session
{

// Deepest element nesting a stored state may have before it is parsed. A
// valid state nests four deep (root, accent element, bar, hit); the rest is
// room, far below what would strain the parser's recursion.
inline constexpr int maximumXmlDepth = 32;

// Bounds on how much a stored state or a preset may hold before it is
// parsed. The largest state written (a full groove of eight bars of 128 hits)
// has 1,093 elements, at most 4 attributes on one element and 15 distinct
// names; a preset has 54 attributes on its one element. JUCE's parser pools
// every tag and attribute name in one sorted array, so its cost grows with
// the square of the distinct names, and its attribute lists are walked from
// the start for each lookup: beyond these bounds a document would only cost
// time.
inline constexpr int maximumXmlElements = 16384;
inline constexpr int maximumXmlAttributesPerElement = 256;
inline constexpr int maximumXmlDistinctNames = 256;

// Whether a text is UTF-8 as Unicode defines it well formed: no overlong
// form, no surrogate, nothing above U+10FFFF, no sequence cut short. JUCE's
// decoder takes any lead byte at its word and turns an overlong form into the
// character it spells (E0 80 BC becomes '<'), so nothing less strict lets a
// check of bytes and a reader of characters agree. NUL is refused too: JUCE's
// strings end at it.
bool isWellFormedUtf8WithoutNul (std::string_view text) noexcept;

// The markup rules of passesXmlPreScan alone, for a text already known to be
// well formed (or for the characters decoded from one).
bool passesXmlMarkupRules (std::string_view text) noexcept;

// Decides, without recursing and in one pass, whether an XML text (UTF-8, as
// it will be handed to JUCE's parser) is safe to parse. JUCE's parser
// recurses once per nesting level, expands DOCTYPE entities (and reads files
// they name) and walks malformed UTF-8 past its end, so outside text must not
// reach it unchecked.
//
// Accepts well-formed UTF-8 without NUL characters made of: the XML
// declaration and other processing instructions outside the root element
// (inside one, JUCE's parser can loop forever), comments, CDATA sections,
// character data, the predefined and numeric character references, and
// elements whose tags are a name, then name="value" or name='value'
// attributes, then '>' or "/>"; closing tags are "</" name '>'. Element
// nesting may reach maximumXmlDepth and every element must be closed; the
// elements, the attributes of each element and the distinct tag and
// attribute names stay within the bounds above.
// Everything else is refused: DOCTYPE and every other "<!" declaration,
// references to named entities, stray markup inside tags. Every state this
// plug-in writes passes.
bool passesXmlPreScan (std::string_view text) noexcept;

} // namespace varncomp::session
