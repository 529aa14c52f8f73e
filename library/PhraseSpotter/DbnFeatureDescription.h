#pragma once

#include <cstdint>
#include <ostream>
#include <string>

// Which features the network expects per frame, carried with the model as "key=value" pairs.
// Sizes are computed in 64 bits: the text may name any 32-bit context or window.
class DbnFeatureDescription {
public:
    static const std::string sFftEnergy;
    static const std::string sMelFb;
    static const std::string sDeltas;
    static const std::string sWinLeft;
    static const std::string sWinRight;
    static const std::string sLineKernelWindow;
    static const std::string sLineKernelPooling;
    static const std::string sMelSubSamp;
    static const std::string sMelSubSampDiffs;

    // Type 1: FFT energy; type 2: mel filter bank with deltas; anything else: nothing set.
    explicit DbnFeatureDescription(int featureType = 0);

    // 0 on success, 1 (with one line on stderr) on failure. Keys absent from the text keep
    // their values.
    [[nodiscard]] int deserialize(const std::string& text);
    void serialize(std::string& out) const;

    std::int64_t basicFeatLen() const;
    std::int64_t featLen() const { return basicFeatLen(); }
    std::int64_t pastFramesNeeded() const;
    std::int64_t futureFramesNeeded() const;

    void debug_str(std::ostream& out) const;
    static void helpText(std::ostream& out);

    int winL = 0;
    int winR = 0;
    std::int64_t lineKernelWindow = 0; // 2v - 1 for "lineKwin=v"
    bool bFftEnergy = false;
    bool bMelFb = false;
    bool bMelFbDeltas = false;
    bool bLineKernels = false;
    bool bLineFeatMaxPool = false;
    bool bMelSubSamp = false;
    bool bMelSubSampDiffs = false;

private:
    std::int64_t marginFromLineKernels() const;
};
