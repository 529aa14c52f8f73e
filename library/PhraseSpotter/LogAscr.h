#pragma once

#include <cstdint>
#include <vector>

// Integer log scores in base 1.0003: a score s stands for the probability 1.0003^s.
class LogAscr {
public:
    static constexpr int LOGPROB_ZERO = -939524096; // 0xC8000000, "s3_logprob_zero"

    static const double B;
    static const double logB;
    static const double log10B;
    static const double invlogB;
    static const double invlog10B;
    static const float invlogBf;
    static const double F;

    // The one instance, built on first use; only read afterwards.
    static const LogAscr& inst();

    int log_ascr(float p) const;

    const std::vector<std::uint16_t>& add_tbl() const { return addTable_; }
    int add_tbl_size() const { return static_cast<int>(addTable_.size()); }

private:
    LogAscr();
    std::vector<std::uint16_t> addTable_;
};

// The score of probability p; LOGPROB_ZERO for p <= 0 and for NaN, the score of the largest float
// for +infinity.
int log_ascr(float p);
