#pragma once

// The bundle's VST3 component as a host of its own making calls it: its
// IComponent, found through JUCE's hosting, and a byte stream to hand it.

#include <juce_audio_processors/juce_audio_processors.h>

#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/vst/ivstcomponent.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace varntest
{

// A stream over its own bytes, made on the caller's stack for one call: the
// bundle's wrapper only reads or writes it during that call, so the counted
// references are kept for the interface and never delete it.
class ByteStream : public Steinberg::IBStream
{
public:
    ByteStream() = default;
    explicit ByteStream (const juce::MemoryBlock& initial) : bytes (initial) {}
    virtual ~ByteStream() = default;

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::IBStream::iid) ||
            Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::FUnknown::iid))
        {
            addRef();
            *object = this;
            return Steinberg::kResultOk;
        }
        *object = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return ++references; }
    Steinberg::uint32 PLUGIN_API release() override { return --references; }

    Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override
    {
        const auto available = static_cast<Steinberg::int64> (bytes.getSize()) - position;
        const auto count =
            static_cast<Steinberg::int32> (std::clamp<Steinberg::int64> (numBytes, 0, std::max<Steinberg::int64> (available, 0)));
        if (count > 0)
            std::memcpy (buffer, static_cast<const char*> (bytes.getData()) + position, static_cast<size_t> (count));
        position += count;
        if (numBytesRead != nullptr)
            *numBytesRead = count;
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API write (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesWritten) override
    {
        if (numBytes < 0)
            return Steinberg::kInvalidArgument;
        const auto end = static_cast<size_t> (position) + static_cast<size_t> (numBytes);
        if (end > bytes.getSize())
            bytes.setSize (end);
        bytes.copyFrom (buffer, static_cast<int> (position), static_cast<size_t> (numBytes));
        position += numBytes;
        if (numBytesWritten != nullptr)
            *numBytesWritten = numBytes;
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API seek (Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override
    {
        const auto base = mode == kIBSeekSet ? 0 : mode == kIBSeekCur ? position : static_cast<Steinberg::int64> (bytes.getSize());
        if (base + pos < 0)
            return Steinberg::kInvalidArgument;
        position = base + pos;
        if (result != nullptr)
            *result = position;
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API tell (Steinberg::int64* pos) override
    {
        if (pos == nullptr)
            return Steinberg::kInvalidArgument;
        *pos = position;
        return Steinberg::kResultOk;
    }

    const juce::MemoryBlock& content() const { return bytes; }

private:
    juce::MemoryBlock bytes;
    Steinberg::int64 position = 0;
    std::atomic<Steinberg::uint32> references { 1 };
};

// The hosted instance's VST3 component, or null for another format.
inline Steinberg::Vst::IComponent* componentOf (juce::AudioPluginInstance& plugin)
{
    struct Visitor : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        Steinberg::Vst::IComponent* component = nullptr;
    } visitor;
    plugin.getExtensions (visitor);
    return visitor.component;
}

// IComponent::setState with these bytes, on the calling thread.
inline bool setComponentState (Steinberg::Vst::IComponent& component, const juce::MemoryBlock& state)
{
    ByteStream stream (state);
    return component.setState (&stream) == Steinberg::kResultTrue;
}

// IComponent::getState, on the calling thread; empty when it fails.
inline juce::MemoryBlock componentState (Steinberg::Vst::IComponent& component)
{
    ByteStream stream;
    return component.getState (&stream) == Steinberg::kResultOk ? stream.content() : juce::MemoryBlock();
}

} // namespace varntest
