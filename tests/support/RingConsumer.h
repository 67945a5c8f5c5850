#pragma once

// A minimal consumer of an exchange object that keeps to the claim rules:
// it takes the claim, attaches at the newest entry, drains entries and gives
// the claim back when it goes away. Tests use it where the editor would.

#include <cstddef>
#include <vector>

namespace varntest
{

template <typename Exchange, typename Entry>
class RingConsumer
{
public:
    explicit RingConsumer (Exchange& exchangeToDrain) : exchange (exchangeToDrain), holdsClaim (exchange.tryClaimConsumer())
    {
        if (holdsClaim)
            exchange.discardUnread();
    }

    ~RingConsumer()
    {
        if (holdsClaim)
            exchange.releaseConsumer();
    }

    RingConsumer (const RingConsumer&) = delete;
    RingConsumer& operator= (const RingConsumer&) = delete;

    bool attached() const { return holdsClaim; }

    // At most `most` entries, oldest first; nothing without the claim.
    std::vector<Entry> drain (std::size_t most = 1u << 20)
    {
        std::vector<Entry> entries;
        Entry entry {};
        while (holdsClaim && entries.size() < most && exchange.tryPop (entry))
            entries.push_back (entry);
        return entries;
    }

private:
    Exchange& exchange;
    const bool holdsClaim;
};

} // namespace varntest
