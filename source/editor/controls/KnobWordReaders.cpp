#include "editor/controls/KnobWordReaders.h"

#include "editor/controls/ValueTexts.h"

#include <charconv>
#include <cmath>
#include <string>

namespace varncomp
{

namespace
{
// The whole text as a finite plain decimal number, read without the process
// locale.
std::optional<double> wholeNumber (const juce::String& text)
{
    const auto digits = text.trim().toStdString();
    double value = 0.0;
    const auto* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars (digits.data(), end, value, std::chars_format::fixed);
    if (digits.empty() || error != std::errc() || stop != end || ! std::isfinite (value))
        return std::nullopt;
    return value;
}

// "N%" or "N" read as the fraction N / 100.
std::optional<double> percentage (const juce::String& text)
{
    auto number = text.trim();
    if (number.endsWithChar ('%'))
        number = number.dropLastCharacters (1);
    if (const auto value = wholeNumber (number))
        return *value / 100.0;
    return std::nullopt;
}

std::optional<double> readMute (const juce::String& text)
{
    if (text.trim().equalsIgnoreCase ("Mute"))
        return muteLevelDb;
    return std::nullopt;
}

std::optional<double> readSurprise (const juce::String& text)
{
    const auto trimmed = text.trim();
    if (trimmed.equalsIgnoreCase ("Off"))
        return 0.0;

    for (const auto& [word, sign] : { std::pair { "Controlled", -1.0 }, std::pair { "Expressive", 1.0 } })
        if (trimmed.startsWithIgnoreCase (word))
            if (const auto amount = percentage (trimmed.substring (static_cast<int> (std::char_traits<char>::length (word))));
                amount && *amount >= 0.0)
                return sign * *amount;

    if (trimmed.endsWithChar ('%'))
        return percentage (trimmed);
    return std::nullopt;
}
} // namespace

std::optional<double> readKnobWords (KnobWords words, const juce::String& text)
{
    switch (words)
    {
        case KnobWords::mute:
            return readMute (text);
        case KnobWords::surprise:
            return readSurprise (text);
        case KnobWords::none:
            break;
    }
    return std::nullopt;
}

ValueFromText readingKnobWordsFirst (KnobWords words, ValueFromText next)
{
    return [words, next = std::move (next)] (const juce::String& text)
    {
        if (const auto value = readKnobWords (words, text))
            return *value;
        return next != nullptr ? next (text) : text.getDoubleValue();
    };
}

} // namespace varncomp
