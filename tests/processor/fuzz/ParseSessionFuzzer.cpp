// libFuzzer entry for the stored-state reader (built with
// -DVARN_BUILD_FUZZERS=ON and clang; not part of the default build). Plain
// XML state files make a good seed corpus, for example those in seeds/:
//   varn_parse_session_fuzzer -max_len=8192 corpus/ tests/processor/fuzz/seeds/

#include "SessionFuzzing.h"

#include "processor/PluginProcessor.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // JUCE stays up until the process ends: shutting it down from a static
    // destructor would run after JUCE's own statics are gone.
    juce::initialiseJuce_GUI();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static VarnProcessor processor;

    const auto broken = varntest::checkParseSession (data, size, processor.getParameterTree());
    if (! broken.empty())
    {
        std::fprintf (stderr, "parseSession broke a promise: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
