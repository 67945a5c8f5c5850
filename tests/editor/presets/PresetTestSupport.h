#pragma once

// Shared by the preset tests: a fresh home folder per test, the parameter
// ranges of the plug-in, and preset texts built from attribute lists.

#include "editor/presets/PresetCodec.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace varntest
{

// Gives each test its own temporary folder and its own HOME below it (JUCE
// finds the documents and application-data folders through HOME; the XDG
// variable that could point elsewhere is cleared), and puts both back after.
class PresetFolderTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        previousHome = environmentValue ("HOME");
        previousConfigHome = environmentValue ("XDG_CONFIG_HOME");
        root = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("varn-preset-test", "");
        ASSERT_TRUE (root.createDirectory());
        home = root.getChildFile ("home");
        ASSERT_TRUE (home.createDirectory());
        work = root.getChildFile ("work");
        ASSERT_TRUE (work.createDirectory());
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        unsetenv ("XDG_CONFIG_HOME");
    }

    void TearDown() override
    {
        restore ("HOME", previousHome);
        restore ("XDG_CONFIG_HOME", previousConfigHome);
        root.deleteRecursively();
    }

    static juce::File writeFile (const juce::File& file, const std::string& bytes)
    {
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        EXPECT_TRUE (file.replaceWithData (bytes.data(), bytes.size()) || bytes.empty());
        if (bytes.empty())
        {
            EXPECT_TRUE (file.create().wasOk());
        }
        return file;
    }

    static std::string contentOf (const juce::File& file)
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        return { static_cast<const char*> (block.getData()), block.getSize() };
    }

    static juce::File makeFifo (const juce::File& file)
    {
        EXPECT_EQ (::mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0);
        return file;
    }

    // Every name below a folder, recursively, relative to it.
    static juce::StringArray namesBelow (const juce::File& folder)
    {
        juce::StringArray names;
        for (const auto& entry :
             juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories, juce::File::FollowSymlinks::no))
            names.add (entry.getFile().getRelativePathFrom (folder));
        names.sort (false);
        return names;
    }

    juce::File root, home, work;

private:
    static std::optional<std::string> environmentValue (const char* name)
    {
        if (const auto* value = std::getenv (name))
            return std::string (value);
        return std::nullopt;
    }

    static void restore (const char* name, const std::optional<std::string>& value)
    {
        if (value)
            setenv (name, value->c_str(), 1);
        else
            unsetenv (name);
    }

    std::optional<std::string> previousHome, previousConfigHome;
};

// Each preset parameter's (start, end), as the plug-in's parameter tree gives them.
inline const varncomp::PresetCodec::Ranges& pluginRanges()
{
    static const auto ranges = []
    {
        VarnProcessor processor;
        varncomp::PresetCodec::Ranges result {};
        for (std::size_t i = 0; i < result.size(); ++i)
        {
            const auto range = processor.getParameterTree().getParameterRange (varncomp::PresetCodec::allIds[i]);
            result[i] = { range.start, range.end };
        }
        return result;
    }();
    return ranges;
}

using Attributes = std::vector<std::pair<std::string, std::string>>;

// A root element with these attributes in this order.
inline std::string presetElement (const Attributes& attributes, const std::string& rootTag = "VarnCompPreset")
{
    std::string text = "<" + rootTag;
    for (const auto& [name, value] : attributes)
        text += "\n    " + name + "=\"" + value + "\"";
    return text + "/>\n";
}

// A preset document: the XML declaration, then the root element.
inline std::string presetText (const Attributes& attributes, const std::string& rootTag = "VarnCompPreset")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + presetElement (attributes, rootTag);
}

inline Attributes withValue (Attributes attributes, const std::string& name, const std::string& value)
{
    for (auto& attribute : attributes)
        if (attribute.first == name)
        {
            attribute.second = value;
            return attributes;
        }
    attributes.emplace_back (name, value);
    return attributes;
}

inline Attributes without (Attributes attributes, const std::string& name)
{
    std::erase_if (attributes, [&name] (const auto& attribute) { return attribute.first == name; });
    return attributes;
}

// Every parameter at its default, in the number form JUCE's XML writer
// gives a float widened to double (whole numbers with ".0", the Q of 0.707
// with the float's sixteen decimals).
inline Attributes defaultsAsWritten()
{
    Attributes attributes { { "version", "9" },         { "threshold_db", "-18.0" },    { "ratio", "4.0" },
                            { "knee_db", "6.0" },       { "range_db", "60.0" },         { "attack_ms", "10.0" },
                            { "release_ms", "100.0" },  { "hold_ms", "0.0" },           { "wet_db", "0.0" },
                            { "dry_db", "-60.0" },      { "input_gain_db", "0.0" },     { "output_gain_db", "0.0" },
                            { "stereo_link", "100.0" }, { "sidechain_external", "0.0" } };
    for (int band = 1; band <= 6; ++band)
    {
        const auto prefix = "sc_" + std::to_string (band) + "_";
        attributes.insert (attributes.end(), { { prefix + "shape", "0.0" },
                                               { prefix + "freq", "1000.0" },
                                               { prefix + "gain", "0.0" },
                                               { prefix + "q", "0.7070000171661377" } });
    }
    attributes.emplace_back ("auto_gain", "0.0");
    for (int band = 1; band <= 6; ++band)
        attributes.emplace_back ("sc_" + std::to_string (band) + "_shape_ext", "0.0");
    for (int band = 1; band <= 6; ++band)
        attributes.emplace_back ("sc_" + std::to_string (band) + "_slope", "1.0");
    attributes.insert (attributes.end(), { { "style", "3.0" }, { "saturation_enabled", "0.0" }, { "saturation_amount", "25.0" } });
    return attributes;
}

// Version 1 with only the nine values every version needs.
inline Attributes versionOneMinimal()
{
    const auto all = defaultsAsWritten();
    Attributes attributes { { "version", "1" } };
    attributes.insert (attributes.end(), all.begin() + 1, all.begin() + 10);
    return attributes;
}

// The defaults of every preset parameter as floats, in preset order.
inline varncomp::PresetCodec::Values defaultFloats()
{
    varncomp::PresetCodec::Values values {};
    const auto attributes = defaultsAsWritten();
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = juce::String (attributes[i + 1].second).getFloatValue();
    return values;
}

} // namespace varntest
