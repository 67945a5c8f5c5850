// Writes the golden digests of every regression case, one line per case:
//   varn_golden_dump FILE
// or, to compare two builds value by value, the raw streams of the cases
// whose names contain FILTER, one file per case and stream:
//   varn_golden_dump --streams FOLDER [FILTER]

#include "regression/GoldenScenarios.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

namespace
{
void writeFloats (const std::string& path, const std::vector<float>& values)
{
    std::ofstream file (path, std::ios::binary);
    file.write (reinterpret_cast<const char*> (values.data()), static_cast<std::streamsize> (values.size() * sizeof (float)));
}

int writeDigests (const std::string& path)
{
    std::ofstream file (path);
    file << "# case audio meters history markers samples (FNV-1a 64 of the float bit patterns)\n";
    for (const auto& which : varntest::golden::allCases())
        file << which.name() << ' ' << varntest::golden::format (varntest::golden::run (which)) << '\n';
    return file ? 0 : 1;
}

int writeStreams (const std::string& folder, const std::string& filter)
{
    for (const auto& which : varntest::golden::allCases())
    {
        if (which.name().find (filter) == std::string::npos)
            continue;
        varntest::golden::Streams streams;
        varntest::golden::run (which, &streams);
        const auto stem = folder + "/" + which.name();
        writeFloats (stem + ".audio.f32", streams.audio);
        writeFloats (stem + ".meters.f32", streams.meters);
        writeFloats (stem + ".history.f32", streams.history);
        writeFloats (stem + ".markers.f32", streams.markers);
    }
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juceLifetime;
    const std::string first = argc > 1 ? argv[1] : "";
    if (first == "--streams" && argc > 2)
        return writeStreams (argv[2], argc > 3 ? argv[3] : "");
    if (! first.empty() && first != "--streams")
        return writeDigests (first);
    std::cerr << "usage: varn_golden_dump FILE | --streams FOLDER [FILTER]\n";
    return 2;
}
