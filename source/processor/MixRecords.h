#pragma once

#include "engines/OutputRecords.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace varncomp
{

// The processor's records: the saturation stage's fields plus the dry part of
// the mix, which the accent gain must leave alone.
template <std::size_t length>
struct MixRecords : OutputRecords<length>
{
    float dryPart[2][length] {};

    // The rows the style mix writes, which the look-ahead delays; the accent
    // stage fills in the others after it.
    std::array<float*, 12> mixedRows() noexcept
    {
        return { this->output[0], this->output[1], this->wet[0],     this->wet[1],    this->dryInput[0],        this->dryInput[1],
                 dryPart[0],      dryPart[1],      this->outputGain, this->bypassMix, this->appliedReductionDb, this->actionDb };
    }

    void clear() noexcept
    {
        OutputRecords<length>::clear();
        for (auto* row : dryPart)
            std::fill_n (row, length, 0.0f);
    }
};

} // namespace varncomp
