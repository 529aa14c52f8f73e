#include "library/PhraseSpotter/SenonePrior.h"

#include "library/PhraseSpotter/LogAscr.h"
#include "library/PhraseSpotter/ModelReaderLimits.h"

#include <cstdint>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

void SenonePrior::own(std::vector<float> values) {
    ownedPriors_ = std::move(values);
    owns_ = true;
    count_ = static_cast<int>(ownedPriors_.size());
    priors_ = ownedPriors_.data();
}

void SenonePrior::setPriors(const float* priors, int count) {
    ownedPriors_.clear();
    owns_ = false;
    priors_ = priors;
    count_ = count;
    computeLogPriors();
}

void SenonePrior::computeLogPriors() {
    logPriors_.resize(count_);
    for (int i = 0; i < count_; ++i) logPriors_[i] = log_ascr(priors_[i]);
}

void SenonePrior::initDefault(int n) {
    own(std::vector<float>(n, 0.0f));
    computeLogPriors();
}

int SenonePrior::deserialize(std::istream& in) {
    const int binary = deserializeBinary(in);
    if (binary == 0) return 0;
    in.clear();
    in.seekg(0);
    if (deserializeAscii(in) == 0) return 0;
    std::cerr << "ERROR: could not open dbn senone file (binary rc = " << binary << ")\n";
    return 1;
}

int SenonePrior::deserializeAscii(std::istream& in) {
    own({});
    logPriors_.clear();
    std::string line;
    if (!std::getline(in, line)) return 1;
    if (line != "senone_priors") {
        std::cerr << "ERROR: SenonePrior.cpp:" << __LINE__ << " Expecting 'senone_priors', but got '" << line << "'\n";
        return 2;
    }
    long long n = 0;
    if (!(in >> n)) return 3;
    // Each entry needs at least "i v" and a separator: refuse counts the stream cannot hold.
    const std::int64_t remaining = remainingBytes(in);
    if (n < 0 || n > kMaxModelEntries || (remaining >= 0 && n > remaining / 4 + 1)) return 3;

    std::vector<float> values;
    values.reserve(static_cast<std::size_t>(n));
    int floored = 0;
    for (long long i = 0; i < n; ++i) {
        long long index = 0;
        float value = 0.0f;
        if (!(in >> index >> value)) return 4;
        if (index != i) return 5;
        if (value == 0.0f) {
            value = 1e-6f;
            ++floored;
        }
        values.push_back(value);
    }
    own(std::move(values));
    std::cerr << "info: SenonePrior: number of senones floored to " << 1e-6f << " = " << floored << "\n";
    computeLogPriors();
    return 0;
}

int SenonePrior::deserializeBinary(std::istream& in) {
    char magic[4];
    if (!in.read(magic, 4) || std::memcmp(magic, "NNSP", 4) != 0) return 2;
    std::int32_t n = 0;
    if (!in.read(reinterpret_cast<char*>(&n), sizeof n)) return 3;
    const std::int64_t remaining = remainingBytes(in);
    if (n < 0 || n > kMaxModelEntries || (remaining >= 0 && n > remaining / 4)) return 3;

    // The values pass through text, as the text reader would read them.
    std::ostringstream text;
    text << "senone_priors\n" << n << "\n";
    for (std::int32_t i = 0; i < n; ++i) {
        float value = 0.0f;
        if (!in.read(reinterpret_cast<char*>(&value), sizeof value)) return 3;
        text << i << " " << value << "\n";
    }
    std::istringstream reread(text.str());
    return deserializeAscii(reread);
}
