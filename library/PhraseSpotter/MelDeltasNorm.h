#pragma once

#include <istream>
#include <ostream>
#include <vector>

// The 120 delta minima and 120 norms of a frame block: viewed from constant tables or owned.
class MelDeltasNorm {
public:
    static constexpr int MEL_DELTAS_EXPECTED_LENGTH = 120;

    MelDeltasNorm() = default;
    MelDeltasNorm(const MelDeltasNorm&) = delete;
    // Copies both arrays into owned storage; nothing when the other lacks either.
    MelDeltasNorm& operator=(const MelDeltasNorm& other);

    // View a 120-value array (not owned, never written).
    void setDeltasMinVals(const float* values, int count);
    void setDeltasNormVals(const float* values, int count);
    // Copy 120 values into owned arrays; any other count writes an error and copies nothing.
    void copyDeltasMinVals(const float* values, int count);
    void copyDeltasNormVals(const float* values, int count);
    void allocIfNeeded();

    // Text: the 120 minima on one line, then the 120 norms. 0 on success.
    [[nodiscard]] int serialize(std::ostream& out) const;
    [[nodiscard]] int deserialize(std::istream& in);

    bool ownsArrays() const { return owns_; }
    const float* minima() const { return minima_; }
    int minimaCount() const { return minimaCount_; }
    const float* norms() const { return norms_; }
    int normsCount() const { return normsCount_; }

private:
    bool owns_ = false;
    const float* minima_ = nullptr;
    int minimaCount_ = 0;
    const float* norms_ = nullptr;
    int normsCount_ = 0;
    std::vector<float> ownedMinima_;
    std::vector<float> ownedNorms_;
};
