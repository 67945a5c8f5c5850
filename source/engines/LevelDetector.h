#pragma once

namespace varncomp
{

// Time constants and weighting of a mixed peak / mean-square level detector:
// level = (peakWeight x peak + rmsWeight x sqrt(meanSquare)) x scale.
struct LevelDetectorShape
{
    double meanSquareSeconds;
    double peakDecaySeconds;
    double peakWeight;
    double rmsWeight;
    double scale;
};

// Two lanes of one-pole mean square beside a decaying peak, on linear
// amplitudes. Both lanes always run; a mono source feeds the same sample to
// both. 64-bit state; audio thread only.
class LevelDetector
{
public:
    explicit LevelDetector (const LevelDetectorShape& shapeToUse) noexcept;

    void prepare (double sampleRate) noexcept;
    void clear() noexcept;

    // Moves one lane on by one sample and returns its level.
    double process (int lane, double sample) noexcept;

private:
    LevelDetectorShape shape;
    double meanSquareCoeff = 0.0;
    double peakDecayCoeff = 0.0;
    double meanSquare[2] {};
    double peak[2] {};
};

} // namespace varncomp
