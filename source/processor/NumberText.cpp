#include "processor/NumberText.h"

#include <cerrno>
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
} // namespace

std::optional<double> readFiniteNumber (const juce::String& text)
{
    const auto locale = classicNumericLocale();
    if (locale == static_cast<locale_t> (nullptr))
        return std::nullopt;

    // The "C" locale's white space: JUCE's own trimming asks the process
    // locale.
    constexpr const char* cWhiteSpace = " \t\n\v\f\r";
    const auto trimmed = text.trimCharactersAtStart (cWhiteSpace).trimCharactersAtEnd (cWhiteSpace);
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

} // namespace varncomp
