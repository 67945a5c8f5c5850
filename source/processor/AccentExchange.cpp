#include "processor/PluginProcessor.h"

#include <algorithm>

// How the accent memory's groove travels between the audio thread, the
// editor and the host's state calls: the published display snapshot, the
// queued restore of a loaded state and the editor's Forget requests.
//
// Two spin locks guard the snapshot and the queued restore. No path ever
// holds both at once, and the audio thread only tries them, so it never waits
// for the editor or the host.

void VarnProcessor::setAccentBypassed (bool shouldBeBypassed) noexcept
{
    accentBypassed.store (shouldBeBypassed);
}

bool VarnProcessor::isAccentBypassed() const noexcept
{
    return accentBypassed.load();
}

void VarnProcessor::requestAccentForget() noexcept
{
    accentForgetRequests.fetch_add (1);
}

varncomp::accent::VisualSnapshot VarnProcessor::readAccentSnapshot() const
{
    varncomp::accent::VisualSnapshot snapshot;
    copyAccentSnapshot (snapshot);
    return snapshot;
}

void VarnProcessor::copyAccentSnapshot (varncomp::accent::VisualSnapshot& out) const
{
    const juce::SpinLock::ScopedLockType lock (accentSnapshotLock);
    out = publishedSnapshot;
}

void VarnProcessor::publishAccentSnapshot()
{
    {
        const juce::SpinLock::ScopedTryLockType lock (accentSnapshotLock);
        if (! lock.isLocked())
            return;

        const auto& groove = accentMemory.grooveMemory;
        publishedSnapshot.groove = groove.snapshot();
        publishedSnapshot.memoryBars = accentMemory.memoryBars;
        publishedSnapshot.barIndex = accentMemory.clock.lastSample.barIndex;
        publishedSnapshot.positionInBar = accentMemory.clock.lastSample.positionInBar;
        publishedSnapshot.barLength = accentMemory.clock.lastSample.barLength;
        publishedSnapshot.clockValid = accentMemory.clock.locked;
        publishedSnapshot.ready = publishedSnapshot.groove.count >= std::min (publishedSnapshot.memoryBars, 4);
        publishedSnapshot.accentBypassed = accentBypassed.load();
    }
    noteGroovePublished();
}

void VarnProcessor::noteGroovePublished() noexcept
{
    accentForgetsPublished.store (accentForgetsApplied);
    if (! appliedRestoreAwaitsPublish)
        return;

    // Savers read the restored groove from the queue until now; a restore
    // queued since then stays theirs. When the lock is busy the mark is
    // cleared after the next publish.
    if (! pendingRestoreLock.tryEnter())
        return;
    if (! hasPendingRestore)
        restoreUnpublished = false;
    pendingRestoreLock.exit();
    appliedRestoreAwaitsPublish = false;
}

bool VarnProcessor::applyPendingAccentRestore (bool tryLockOnly)
{
    if (tryLockOnly)
    {
        if (! pendingRestoreLock.tryEnter())
            return false;
    }
    else
    {
        pendingRestoreLock.enter();
    }

    const bool applied = hasPendingRestore;
    if (applied)
    {
        accentMemory.grooveMemory.restore (pendingAccentState.groove);
        hasPendingRestore = false;
        appliedRestoreAwaitsPublish = true;
    }

    pendingRestoreLock.exit();
    return applied;
}

void VarnProcessor::applyAccentForget() noexcept
{
    const auto requests = accentForgetRequests.load();
    if (requests == accentForgetsApplied)
        return;
    accentMemory.grooveMemory.clear();
    accentForgetsApplied = requests;
}

void VarnProcessor::queueAccentRestore (const varncomp::accent::HeldAccentState& held)
{
    const juce::SpinLock::ScopedLockType lock (pendingRestoreLock);
    pendingAccentState = held;
    hasPendingRestore = true;
    restoreUnpublished = true;
}

std::optional<varncomp::accent::HeldAccentState> VarnProcessor::queuedAccentRestore() const
{
    const juce::SpinLock::ScopedLockType lock (pendingRestoreLock);
    if (! hasPendingRestore)
        return std::nullopt;
    return pendingAccentState;
}

varncomp::accent::HeldAccentState VarnProcessor::grooveToSave() const
{
    varncomp::accent::HeldAccentState held;
    held.hold = true;

    // The next block applies a queued restore first and a Forget after it, so
    // a Forget that no published snapshot shows yet leaves nothing to save.
    if (accentForgetRequests.load() != accentForgetsPublished.load())
        return held;

    {
        const juce::SpinLock::ScopedLockType lock (pendingRestoreLock);
        if (restoreUnpublished)
        {
            held.ready = pendingAccentState.ready;
            held.groove = pendingAccentState.groove;
            return held;
        }
    }

    varncomp::accent::VisualSnapshot shown;
    copyAccentSnapshot (shown);
    held.ready = shown.ready;
    held.groove = shown.groove;
    return held;
}
