#include "library/PhraseSpotter/MelDeltasNorm.h"

#include "library/PhraseSpotter/SpotterCheck.h"

#include <algorithm>
#include <iostream>

MelDeltasNorm& MelDeltasNorm::operator=(const MelDeltasNorm& other) {
    if (this == &other || !other.minima_ || !other.norms_) return *this;
    std::vector<float> minima(other.minima_, other.minima_ + other.minimaCount_);
    std::vector<float> norms(other.norms_, other.norms_ + other.normsCount_);
    ownedMinima_ = std::move(minima);
    ownedNorms_ = std::move(norms);
    owns_ = true;
    minima_ = ownedMinima_.data();
    minimaCount_ = static_cast<int>(ownedMinima_.size());
    norms_ = ownedNorms_.data();
    normsCount_ = static_cast<int>(ownedNorms_.size());
    return *this;
}

void MelDeltasNorm::setDeltasMinVals(const float* values, int count) {
    SPOTTER_CHECK(count == MEL_DELTAS_EXPECTED_LENGTH);
    owns_ = false;
    minima_ = values;
    minimaCount_ = count;
}

void MelDeltasNorm::setDeltasNormVals(const float* values, int count) {
    SPOTTER_CHECK(count == MEL_DELTAS_EXPECTED_LENGTH);
    owns_ = false;
    norms_ = values;
    normsCount_ = count;
}

void MelDeltasNorm::allocIfNeeded() {
    if (owns_) return;
    ownedMinima_.assign(MEL_DELTAS_EXPECTED_LENGTH, 0.0f);
    ownedNorms_.assign(MEL_DELTAS_EXPECTED_LENGTH, 0.0f);
    owns_ = true;
    minima_ = ownedMinima_.data();
    minimaCount_ = MEL_DELTAS_EXPECTED_LENGTH;
    norms_ = ownedNorms_.data();
    normsCount_ = MEL_DELTAS_EXPECTED_LENGTH;
}

void MelDeltasNorm::copyDeltasMinVals(const float* values, int count) {
    if (count != MEL_DELTAS_EXPECTED_LENGTH) {
        std::cerr << "ERROR: MelDeltasNorm::copyDeltasMinVals: len = " << count << "\n";
        return;
    }
    allocIfNeeded();
    std::copy(values, values + count, ownedMinima_.begin());
}

void MelDeltasNorm::copyDeltasNormVals(const float* values, int count) {
    if (count != MEL_DELTAS_EXPECTED_LENGTH) {
        std::cerr << "ERROR: MelDeltasNorm::copyDeltasNormVals: len = " << count << "\n";
        return;
    }
    allocIfNeeded();
    std::copy(values, values + count, ownedNorms_.begin());
}

int MelDeltasNorm::serialize(std::ostream& out) const {
    if (minimaCount_ != MEL_DELTAS_EXPECTED_LENGTH || normsCount_ != MEL_DELTAS_EXPECTED_LENGTH) return 1;
    for (int i = 0; i < minimaCount_; ++i) out << (i ? " " : "") << minima_[i];
    out << "\n";
    for (int i = 0; i < normsCount_; ++i) out << (i ? " " : "") << norms_[i];
    out << "\n";
    return 0;
}

int MelDeltasNorm::deserialize(std::istream& in) {
    allocIfNeeded();
    for (float& v : ownedMinima_) {
        if (!(in >> v)) return 1;
    }
    for (float& v : ownedNorms_) {
        if (!(in >> v)) return 1;
    }
    return 0;
}
