#include "processor/XmlPreScan.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace varncomp::session
{
namespace
{
// What a lead byte allows: how many continuation bytes follow it and the
// range of the first of them. Narrowing that first range is what refuses
// overlong forms (E0 and F0), surrogates (ED) and code points above U+10FFFF
// (F4), as Unicode's table of well-formed byte sequences does.
struct LeadByte
{
    int continuationBytes = -1; // -1: the byte cannot start a character
    unsigned char firstLow = 0x80;
    unsigned char firstHigh = 0xbf;
};

LeadByte describeLead (unsigned char lead) noexcept
{
    if (lead >= 0x01 && lead <= 0x7f)
        return { 0 };
    if (lead >= 0xc2 && lead <= 0xdf)
        return { 1 };
    if (lead == 0xe0)
        return { 2, 0xa0, 0xbf };
    if (lead == 0xed)
        return { 2, 0x80, 0x9f };
    if (lead >= 0xe1 && lead <= 0xef)
        return { 2 };
    if (lead == 0xf0)
        return { 3, 0x90, 0xbf };
    if (lead == 0xf4)
        return { 3, 0x80, 0x8f };
    if (lead >= 0xf1 && lead <= 0xf3)
        return { 3 };
    return {};
}

bool isContinuationByte (unsigned char byte) noexcept
{
    return (byte & 0xc0) == 0x80;
}

bool isWellFormedSequenceAt (std::string_view text, std::size_t start, const LeadByte& lead) noexcept
{
    if (lead.continuationBytes < 0 || text.size() - start <= static_cast<std::size_t> (lead.continuationBytes))
        return false;
    if (lead.continuationBytes == 0)
        return true;

    const auto first = static_cast<unsigned char> (text[start + 1]);
    if (first < lead.firstLow || first > lead.firstHigh)
        return false;
    for (int k = 2; k <= lead.continuationBytes; ++k)
        if (! isContinuationByte (static_cast<unsigned char> (text[start + static_cast<std::size_t> (k)])))
            return false;
    return true;
}

bool isNameChar (char c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == ':' || c == '.';
}

bool isSpace (char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isDigit (char c) noexcept
{
    return c >= '0' && c <= '9';
}

bool isHexDigit (char c) noexcept
{
    return isDigit (c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The distinct tag and attribute names met so far, in a fixed open-addressed
// table twice the size of the bound: it never fills, and a name is looked up
// in about the time it takes to read it.
class DistinctNames
{
public:
    // False when `name` is new and the bound is already reached.
    bool note (std::string_view name) noexcept
    {
        auto slot = hashOf (name) & mask;
        for (; ! slots[slot].empty(); slot = (slot + 1) & mask)
            if (slots[slot] == name)
                return true;
        if (count == maximumXmlDistinctNames)
            return false;
        slots[slot] = name;
        ++count;
        return true;
    }

private:
    static constexpr std::size_t capacity = 2 * static_cast<std::size_t> (maximumXmlDistinctNames);
    static constexpr std::size_t mask = capacity - 1;
    static_assert ((capacity & mask) == 0, "the table's size must be a power of two");

    // FNV-1a.
    static std::size_t hashOf (std::string_view name) noexcept
    {
        std::uint64_t hash = 14695981039346656037ull;
        for (const char c : name)
            hash = (hash ^ static_cast<unsigned char> (c)) * 1099511628211ull;
        return static_cast<std::size_t> (hash);
    }

    std::array<std::string_view, capacity> slots {};
    int count = 0;
};

// Walks the text once, keeping only its position and the current nesting
// depth; each markup construct is consumed by one member function.
class Scanner
{
public:
    explicit Scanner (std::string_view textToScan) noexcept : text (textToScan) {}

    bool scanDocument() noexcept
    {
        while (position < text.size())
        {
            const char c = text[position];
            const bool ok = c == '<' ? scanMarkup() : c == '&' ? scanReference() : advance (1);
            if (! ok)
                return false;
        }
        return depth == 0;
    }

private:
    std::string_view text;
    std::size_t position = 0;
    int depth = 0;
    int elements = 0;
    DistinctNames names;

    bool advance (std::size_t count) noexcept
    {
        position += count;
        return true;
    }

    bool startsWith (std::string_view token) const noexcept { return text.substr (position, token.size()) == token; }

    char current() const noexcept { return position < text.size() ? text[position] : '\0'; }

    bool skipPast (std::string_view terminator) noexcept
    {
        const auto end = text.find (terminator, position);
        if (end == std::string_view::npos)
            return false;
        position = end + terminator.size();
        return true;
    }

    void skipSpaces() noexcept
    {
        while (isSpace (current()))
            ++position;
    }

    bool scanName() noexcept
    {
        const auto start = position;
        while (isNameChar (current()))
            ++position;
        return position > start;
    }

    // A name JUCE's parser will pool: a tag or an attribute's name.
    bool scanPooledName() noexcept
    {
        const auto start = position;
        return scanName() && names.note (text.substr (start, position - start));
    }

    bool scanMarkup() noexcept
    {
        if (startsWith ("<!--"))
            return advance (4) && skipPast ("-->");
        // Inside an element, JUCE's parser loops forever on a processing
        // instruction followed by text, so they may only stand outside the
        // root element (the XML declaration).
        if (startsWith ("<?"))
            return depth == 0 && advance (2) && skipPast ("?>");
        if (startsWith ("<![CDATA["))
            return advance (9) && skipPast ("]]>");
        if (startsWith ("<!"))
            return false;
        if (startsWith ("</"))
            return scanClosingTag();
        return scanOpeningTag();
    }

    bool scanClosingTag() noexcept
    {
        advance (2);
        if (! scanName())
            return false;
        skipSpaces();
        if (current() != '>' || depth == 0)
            return false;
        --depth;
        return advance (1);
    }

    bool scanOpeningTag() noexcept
    {
        advance (1);
        if (! scanPooledName() || ++depth > maximumXmlDepth || ++elements > maximumXmlElements)
            return false;

        for (int attributes = 0;; ++attributes)
        {
            skipSpaces();
            if (startsWith ("/>"))
            {
                --depth;
                return advance (2);
            }
            if (current() == '>')
                return advance (1);
            if (attributes == maximumXmlAttributesPerElement || ! scanAttribute())
                return false;
        }
    }

    bool scanAttribute() noexcept
    {
        if (! scanPooledName())
            return false;
        skipSpaces();
        if (current() != '=')
            return false;
        advance (1);
        skipSpaces();
        return scanQuotedValue();
    }

    bool scanQuotedValue() noexcept
    {
        const char quote = current();
        if (quote != '"' && quote != '\'')
            return false;
        advance (1);

        while (position < text.size())
        {
            const char c = text[position];
            if (c == quote)
                return advance (1);
            if (! (c == '&' ? scanReference() : advance (1)))
                return false;
        }
        return false;
    }

    // Only references that stand for one character: a named entity would be
    // looked up in a DOCTYPE, and JUCE parses an unknown one's name as markup.
    bool scanReference() noexcept
    {
        for (const std::string_view predefined : { "&amp;", "&lt;", "&gt;", "&quot;", "&apos;" })
            if (startsWith (predefined))
                return advance (predefined.size());

        const bool hex = startsWith ("&#x");
        if (! hex && ! startsWith ("&#"))
            return false;
        advance (hex ? 3 : 2);

        constexpr std::size_t maximumDigits = 8;
        std::size_t digits = 0;
        while (digits <= maximumDigits && (hex ? isHexDigit (current()) : isDigit (current())))
        {
            ++digits;
            ++position;
        }
        return digits >= 1 && digits <= maximumDigits && current() == ';' && advance (1);
    }
};
} // namespace

bool isWellFormedUtf8WithoutNul (std::string_view text) noexcept
{
    for (std::size_t i = 0; i < text.size();)
    {
        const auto lead = describeLead (static_cast<unsigned char> (text[i]));
        if (! isWellFormedSequenceAt (text, i, lead))
            return false;
        i += static_cast<std::size_t> (lead.continuationBytes) + 1;
    }
    return true;
}

bool passesXmlMarkupRules (std::string_view text) noexcept
{
    return Scanner (text).scanDocument();
}

bool passesXmlPreScan (std::string_view text) noexcept
{
    return isWellFormedUtf8WithoutNul (text) && passesXmlMarkupRules (text);
}

} // namespace varncomp::session
