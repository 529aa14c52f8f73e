#include "library/PhraseSpotter/LogAscr.h"

#include "library/PhraseSpotter/SpotterCheck.h"

#include <cfloat>
#include <cmath>

const double LogAscr::B = 1.0003;
const double LogAscr::logB = 0.00029995500899794244;
const double LogAscr::log10B = 0.00013026880522704667;
const double LogAscr::invlogB = 3333.83330833745;
const double LogAscr::invlog10B = 7676.434878304833;
const float LogAscr::invlogBf = static_cast<float>(3333.83330833745);
const double LogAscr::F = 0.9997000899730081;

LogAscr::LogAscr() {
    // Entries down to and including the first 0.
    double fk = 1.0;
    for (;;) {
        const int entry = static_cast<int>(std::log(1.0 + fk) * invlogB + 0.5);
        addTable_.push_back(static_cast<std::uint16_t>(entry));
        if (entry == 0) break;
        fk *= F;
    }
}

const LogAscr& LogAscr::inst() {
    static const LogAscr instance;
    return instance;
}

int LogAscr::log_ascr(float p) const {
    SPOTTER_CHECK(!addTable_.empty());
    // NaN and infinities have no integer value; converting them would be undefined.
    if (std::isnan(p) || p <= 0.0f) return LOGPROB_ZERO;
    if (std::isinf(p)) p = FLT_MAX;
    const float scaled = invlogBf * std::log(p);
    return static_cast<int>(scaled);
}

int log_ascr(float p) { return LogAscr::inst().log_ascr(p); }
