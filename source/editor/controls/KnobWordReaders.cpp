/*
 * Turns the words that some knobs display back into values. A per-knob switch picks the reader for
 * those words, and readingKnobWordsFirst wraps it into a text-to-value function. Text that is not
 * one of the words goes to the next reader, or to JUCE's plain number parse when there is no next
 * reader.
 */
#include "editor/controls/KnobWordReaders.h"

#include "editor/controls/TypedNumber.h"
#include "editor/controls/ValueTexts.h"

#include <string>

namespace varncomp
{

namespace
{
// "N%" or "N" read as the fraction N / 100.
std::optional<double> percentage (const juce::String& text)
{
    // Only a number that makes up the whole remaining text counts: "50%" gives 0.5, "12.5" gives
    // 0.125, and "50%x" gives nothing.
    auto number = text.trim();
    if (number.endsWithChar ('%'))
        number = number.dropLastCharacters (1);
    if (const auto value = readWholeNumber (number))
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

    // The word's length is taken from its C string so that only the rest is read as a percentage:
    // "Controlled 25%" gives -0.25 and "Expressive 40" gives 0.4. A negative amount is refused, so
    // the sign comes from the word alone.
    for (const auto& [word, sign] : { std::pair { "Controlled", -1.0 }, std::pair { "Expressive", 1.0 } })
        if (trimmed.startsWithIgnoreCase (word))
            if (const auto amount = percentage (trimmed.substring (static_cast<int> (std::char_traits<char>::length (word))));
                amount && *amount >= 0.0)
                return sign * *amount;

    // A bare number counts here only with a percent sign: "-30%" gives -0.3, while "30" falls
    // through to the next reader.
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
        // With no next reader, JUCE's getDoubleValue parses the text.
        return next != nullptr ? next (text) : text.getDoubleValue();
    };
}

} // namespace varncomp
