#pragma once

// A decimal-comma numeric locale for tests of locale-independent number
// texts.

#include <juce_core/juce_core.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

namespace varntest
{

inline bool numericLocaleUsesDecimalComma()
{
    const auto* conventions = std::localeconv();
    return conventions != nullptr && std::string (conventions->decimal_point) == ",";
}

// Switches LC_NUMERIC to a decimal-comma locale for its lifetime, as some
// hosts do. Uses an installed one when there is one; otherwise builds
// de_DE.UTF-8 with localedef into a temporary folder (the "locales"
// package's sources are needed for that).
class DecimalCommaLocale
{
public:
    DecimalCommaLocale() : previousNumeric (std::setlocale (LC_NUMERIC, nullptr))
    {
        if (const auto* path = std::getenv ("LOCPATH"))
            previousLocPath = path;

        for (const auto* name : { "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8", "it_IT.UTF-8", "es_ES.UTF-8" })
            if (switchTo (name))
                return;
        if (buildGermanLocale())
            switchTo ("de_DE.UTF-8");
    }

    ~DecimalCommaLocale()
    {
        std::setlocale (LC_NUMERIC, previousNumeric.c_str());
        if (previousLocPath)
            setenv ("LOCPATH", previousLocPath->c_str(), 1);
        else
            unsetenv ("LOCPATH");
        if (folder.exists())
            folder.deleteRecursively();
    }

    bool active() const { return isActive; }

private:
    bool switchTo (const char* name)
    {
        isActive = std::setlocale (LC_NUMERIC, name) != nullptr && numericLocaleUsesDecimalComma();
        if (! isActive)
            std::setlocale (LC_NUMERIC, previousNumeric.c_str());
        return isActive;
    }

    bool buildGermanLocale()
    {
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("varn-locales", "");
        if (! folder.createDirectory())
            return false;

        const auto target = folder.getChildFile ("de_DE.UTF-8");
        juce::ChildProcess localedef;
        if (! localedef.start (juce::StringArray { "localedef", "-i", "de_DE", "-f", "UTF-8", target.getFullPathName() }))
            return false;
        localedef.readAllProcessOutput();
        if (! target.isDirectory())
            return false;

        setenv ("LOCPATH", folder.getFullPathName().toRawUTF8(), 1);
        return true;
    }

    std::string previousNumeric;
    std::optional<std::string> previousLocPath;
    juce::File folder;
    bool isActive = false;
};

} // namespace varntest
