#include "editor/controls/TypedNumber.h"

#include <string>
#include <string_view>

namespace varncomp
{

namespace
{
bool isDigit (char c) noexcept
{
    return c >= '0' && c <= '9';
}

bool isSign (char c) noexcept
{
    return c == '+' || c == '-';
}

char at (std::string_view text, std::size_t index) noexcept
{
    return index < text.size() ? text[index] : '\0';
}

std::size_t endOfDigits (std::string_view text, std::size_t from) noexcept
{
    while (isDigit (at (text, from)))
        ++from;
    return from;
}

// A number found at the start of a text: how many characters it took (0
// when there is none) and the same number written for JUCE's reader, with
// "." as its decimal mark and always an exponent.
struct ScannedNumber
{
    std::size_t length = 0;
    std::string plain;
};

// Sign and digits with at most one decimal mark; no number without a digit.
ScannedNumber scanMantissa (std::string_view text)
{
    ScannedNumber scanned;
    std::size_t i = isSign (at (text, 0)) ? 1 : 0;
    scanned.plain.append (text.substr (0, i));
    bool digitSeen = false, markSeen = false;
    for (;; ++i)
    {
        const char c = at (text, i);
        if (isDigit (c))
            digitSeen = true;
        else if ((c == '.' || c == ',') && ! markSeen)
            markSeen = true;
        else
            break;
        scanned.plain += c == ',' ? '.' : c;
    }
    scanned.length = digitSeen ? i : 0;
    return scanned;
}

// Appends the exponent that follows the mantissa, "e0" when none does ("5e"
// is 5 and a letter). Always giving one lets the reader's range check turn
// any magnitude beyond a double's into an infinity or a zero; past five
// digits every exponent is out of range, and capping it keeps the reader's
// own arithmetic from overflowing.
void scanExponent (std::string_view text, ScannedNumber& scanned)
{
    std::string_view sign, digits;
    const std::size_t e = scanned.length;
    if (at (text, e) == 'e' || at (text, e) == 'E')
    {
        const std::size_t first = isSign (at (text, e + 1)) ? e + 2 : e + 1;
        const std::size_t end = endOfDigits (text, first);
        if (end > first)
        {
            sign = text.substr (e + 1, first - e - 1);
            digits = text.substr (first, end - first);
            scanned.length = end;
        }
    }
    while (! digits.empty() && digits.front() == '0')
        digits.remove_prefix (1);
    const std::string_view exponent = digits.empty() ? "0" : (digits.size() > 5 ? "99999" : digits);
    scanned.plain.append ("e").append (sign).append (exponent);
}

ScannedNumber scanNumber (std::string_view text)
{
    auto scanned = scanMantissa (text);
    if (scanned.length > 0)
        scanExponent (text, scanned);
    return scanned;
}

// JUCE's reader is locale-free; the scan has already made sure that the
// text is a number.
double valueOf (const ScannedNumber& scanned)
{
    return juce::String (scanned.plain).getDoubleValue();
}
} // namespace

std::optional<double> readLeadingNumber (const juce::String& text)
{
    const auto utf8 = text.trimStart().toStdString();
    const auto scanned = scanNumber (utf8);
    if (scanned.length == 0)
        return std::nullopt;
    return valueOf (scanned);
}

std::optional<double> readWholeNumber (const juce::String& text)
{
    const auto utf8 = text.trim().toStdString();
    const auto scanned = scanNumber (utf8);
    if (scanned.length == 0 || scanned.length != utf8.size())
        return std::nullopt;
    return valueOf (scanned);
}

} // namespace varncomp
