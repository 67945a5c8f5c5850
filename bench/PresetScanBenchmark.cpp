// Time to scan a preset folder at the scan limit: 4,097 files (4,096 walked,
// one more detected) in a flat folder, 97 of them presets, then the menu
// entries built from the result, as every opening of the preset menu does.

#include "editor/presets/PresetFolderScan.h"
#include "editor/presets/PresetMenu.h"

#include <benchmark/benchmark.h>

namespace
{
juce::File makeFolderOf4097Files()
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("varn-scan-bench", "");
    folder.createDirectory();
    for (int i = 0; i < 4097; ++i)
    {
        const auto extension = i % 42 == 0 ? ".varncomp-toolbar-preset" : ".wav";
        folder.getChildFile ("file" + juce::String (i) + extension).create();
    }
    return folder;
}

void scanPresetFolderOf4097Files (benchmark::State& state)
{
    const auto folder = makeFolderOf4097Files();
    for (auto _ : state)
    {
        const auto scan = varncomp::scanPresetFolder (folder);
        const auto entries = varncomp::preset_menu::entriesFor (scan, folder);
        benchmark::DoNotOptimize (entries.data());
    }
    folder.deleteRecursively();
}
BENCHMARK (scanPresetFolderOf4097Files)->Unit (benchmark::kMillisecond);
} // namespace
