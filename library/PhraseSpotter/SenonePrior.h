#pragma once

#include <istream>
#include <vector>

// A prior probability per network output and its integer log score.
class SenonePrior {
public:
    // View count constant priors (not owned) and compute their logs.
    void setPriors(const float* priors, int count);
    void computeLogPriors();
    // n owned priors of 0 (log zero each).
    void initDefault(int n);

    // Binary first, then text from the start. 0 on success.
    [[nodiscard]] int deserialize(std::istream& in);
    [[nodiscard]] int deserializeAscii(std::istream& in);
    [[nodiscard]] int deserializeBinary(std::istream& in);

    bool ownsPriors() const { return owns_; }
    int count() const { return count_; }
    const float* priors() const { return priors_; }
    const std::vector<int>& logPriors() const { return logPriors_; }

private:
    void own(std::vector<float> values);

    bool owns_ = true;
    int count_ = 0;
    const float* priors_ = nullptr;
    std::vector<float> ownedPriors_;
    std::vector<int> logPriors_;
};
