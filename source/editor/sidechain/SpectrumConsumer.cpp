#include "editor/sidechain/SpectrumConsumer.h"

namespace varncomp
{

SpectrumConsumer::SpectrumConsumer (DetectorSpectrum& spectrumToRead, TimePoint now) noexcept
    : spectrum (spectrumToRead), seenGeneration (spectrumToRead.currentConfigGeneration()), seenDropped (spectrumToRead.droppedCount())
{
    // The generation is read before the rate: the rate is stored before its
    // generation is counted, so it is at least as new as the generation seen.
    state.restart (spectrum.currentSampleRate(), now);
    publish();
}

void SpectrumConsumer::followConfiguration (TimePoint now) noexcept
{
    const auto generation = spectrum.currentConfigGeneration();
    if (generation == seenGeneration)
        return;

    seenGeneration = generation;
    spectrum.discardUnread();
    state.restart (spectrum.currentSampleRate(), now);
    publish();
}

void SpectrumConsumer::followDrops() noexcept
{
    const auto dropped = spectrum.droppedCount();
    if (dropped == seenDropped)
        return;

    // The window's samples are no longer contiguous.
    seenDropped = dropped;
    state.restartWindow();
}

bool SpectrumConsumer::consumeWaiting() noexcept
{
    if (spectrum.unread() == 0)
        return false;

    DetectorFrame frame;
    for (std::uint64_t taken = 0; taken < maxFramesPerPass && spectrum.tryPop (frame); ++taken)
        if (state.addFrame (frame))
            publish();
    return true;
}

bool SpectrumConsumer::finishPass (bool hadFrames, TimePoint now) noexcept
{
    if (hadFrames)
    {
        state.noteData (now);
        return true;
    }
    if (state.decayWhenIdle (now))
        publish();
    return false;
}

} // namespace varncomp
