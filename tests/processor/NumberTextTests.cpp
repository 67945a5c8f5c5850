#include "processor/NumberText.h"
#include "support/StateLoadFixture.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

namespace
{
bool numericLocaleUsesDecimalComma()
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

class NumbersUnderADecimalCommaLocale : public varntest::StateLoadTest
{
protected:
    void SetUp() override
    {
        if (! commaLocale.active())
            GTEST_SKIP() << "no decimal-comma locale is installed and none could be built with localedef";
        // The process's own strtod now stops at a decimal point.
        ASSERT_EQ (std::strtod ("0.5", nullptr), 0.0);
        varntest::StateLoadTest::SetUp();
    }

    DecimalCommaLocale commaLocale;
};

// Building the locale takes seconds, so one test covers both the reader and
// whole states.
TEST_F (NumbersUnderADecimalCommaLocale, AreReadAndWrittenByTheCLocaleRules)
{
    struct Case
    {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] {
        { "-18.5", -18.5 }, { " 0.707 ", 0.707 }, { "1e-3", 0.001 }, { "-18,5", std::nullopt }, { "0,5", std::nullopt },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (varncomp::readFiniteNumber (c.text), c.value);
    }

    auto document = varntest::stateDocument (varntest::documentValues());
    varntest::paramNamed (*document, "threshold_db")->setAttribute ("value", "-18.5");
    varntest::paramNamed (*document, "knee_db")->setAttribute ("value", "0.25");
    load (varntest::blobOf (*document));
    auto expected = varntest::documentValues();
    expected[varncomp::param::thresholdDb] = -18.5f;
    expected[varncomp::param::kneeDb] = 0.25f;
    expectValues (expected);

    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    VarnProcessor fresh;
    fresh.setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
    EXPECT_EQ (varntest::rawValuesOf (fresh.getParameterTree()), values());
}

} // namespace
