#include "processor/NumberText.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>

#if JUCE_MAC || JUCE_IOS
#include <xlocale.h>
#endif

namespace varncomp
{
namespace
{
// The classic locale as an object of its own, so that reading a number never
// depends on, nor changes, the process locale.
class ClassicNumericLocale
{
public:
    ClassicNumericLocale() : handle (newlocale (LC_NUMERIC_MASK, "C", static_cast<locale_t> (nullptr))) {}
    ~ClassicNumericLocale()
    {
        if (handle != static_cast<locale_t> (nullptr))
            freelocale (handle);
    }

    ClassicNumericLocale (const ClassicNumericLocale&) = delete;
    ClassicNumericLocale& operator= (const ClassicNumericLocale&) = delete;

    locale_t get() const noexcept { return handle; }

private:
    locale_t handle;
};

locale_t classicNumericLocale()
{
    static const ClassicNumericLocale locale;
    return locale.get();
}

// The "C" locale's white space: JUCE's own trimming asks the process locale.
juce::String trimmedOfCWhiteSpace (const juce::String& text)
{
    constexpr const char* cWhiteSpace = " \t\n\v\f\r";
    return text.trimCharactersAtStart (cWhiteSpace).trimCharactersAtEnd (cWhiteSpace);
}
} // namespace

std::optional<double> readFiniteNumber (const juce::String& text)
{
    const auto locale = classicNumericLocale();
    if (locale == static_cast<locale_t> (nullptr))
        return std::nullopt;

    const auto trimmed = trimmedOfCWhiteSpace (text);
    const char* const begin = trimmed.toRawUTF8();
    const auto length = std::strlen (begin);
    char* end = nullptr;

    errno = 0;
    const double value = strtod_l (begin, &end, locale);
    const bool rangeError = errno == ERANGE;

    if (end == begin || end != begin + length || rangeError || ! std::isfinite (value))
        return std::nullopt;
    return value;
}

std::optional<std::int64_t> readWholeInt64 (const juce::String& text)
{
    const auto trimmed = trimmedOfCWhiteSpace (text);
    const char* const begin = trimmed.toRawUTF8();
    const char* const end = begin + std::strlen (begin);

    // from_chars takes exactly this form: no plus sign, no white space, and
    // a range error for values beyond 64 bits.
    std::int64_t value = 0;
    const auto [stop, error] = std::from_chars (begin, end, value, 10);
    if (error != std::errc {} || stop != end)
        return std::nullopt;
    return value;
}

juce::String exactNumberText (double value)
{
    std::array<char, 32> buffer {};
    const auto written = std::to_chars (buffer.data(), buffer.data() + buffer.size(), value);
    return juce::String (buffer.data(), static_cast<size_t> (written.ptr - buffer.data()));
}

} // namespace varncomp
