#pragma once

#include <cmath>
#include <numbers>
#include <vector>

namespace varncomp::test
{

// The latency of JUCE 7.0.5's Oversampling<double> with two half-band
// equiripple FIR stages, maximum quality and integer latency, worked out from
// its filter design (juce_Oversampling.cpp, juce_FilterDesign.cpp):
//
// Stage transition widths and stopbands: 2x up 0.10 x 0.5 = 0.05 at -90 dB,
// 2x down 0.12 x 0.5 = 0.06 at -75 dB; 4x up 0.10 at -80 dB, 4x down 0.12 at
// -65 dB. designFIRLowpassHalfBandEquirippleMethod takes wpT = (0.5 - width) pi
// and n = ceil ((dB - 18.18840664 wpT + 33.64775300) / (18.54155181 wpT - 29.13196871)),
// and its filter has order 4n + 2:
//   2x up:   wpT = 1.41372, n = ceil (-82.0655 / -2.91947 = 28.11) = 29, order 118
//   2x down: wpT = 1.38230, n = ceil (-66.4941 / -3.50197 = 18.99) = 19, order 78
//   4x up:   wpT = 1.25664, n = ceil (-69.2085 / -5.83197 = 11.87) = 12, order 50
//   4x down: wpT = 1.19381, n = ceil (-53.0657 / -6.99697 = 7.58) = 8, order 34
// A stage delays by (up order + down order) / 2 samples of its own output rate:
// (118 + 78) / 2 / 2 = 49 and (50 + 34) / 2 / 4 = 10.5, so 59.5 input samples.
// Integer latency adds a fractional delay of 1 - 0.5 = 0.5, raised by 1 because
// it is below 0.618: 59.5 + 1.5 = 61, the same at every sample rate.
inline constexpr int oversamplerLatency = 61;

inline std::vector<float> sine (double frequency, double sampleRate, double amplitude, int length, double phase = 0.0)
{
    std::vector<float> samples (static_cast<size_t> (length));
    for (int i = 0; i < length; ++i)
        samples[static_cast<size_t> (i)] =
            static_cast<float> (amplitude * std::sin (2.0 * std::numbers::pi * frequency * i / sampleRate + phase));
    return samples;
}

} // namespace varncomp::test
