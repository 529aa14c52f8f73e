// URL encoding and sync IDs are made for every request parameter and every history record;
// both are compared with a plain percent-encoding loop over the same text.
#include "library/VQFoundation/NSString+VQF.h"

#include <benchmark/benchmark.h>

#include <string>

namespace stringencodingbench {

const std::string kText = "Caf\u00e9 del Mar / Chill-out (Vol. 2) & friends? ~ 100% \"live\" at 9:30pm";

// The baseline: each byte outside the unreserved set as %XX, nothing else.
std::string plainPercentEncode(const std::string& s) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size() * 3);
    for (unsigned char c : s) {
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '.' || c == '_' ||
            c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

void BM_PlainPercentEncodingLoop(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(plainPercentEncode(kText));
    state.SetBytesProcessed(state.iterations() * kText.size());
}
BENCHMARK(BM_PlainPercentEncodingLoop);

void BM_StringByURLEncoding(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(stringByURLEncoding(kText));
    state.SetBytesProcessed(state.iterations() * kText.size());
}
BENCHMARK(BM_StringByURLEncoding);

void BM_UrlFullEncode(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(urlFullEncode(kText));
    state.SetBytesProcessed(state.iterations() * kText.size());
}
BENCHMARK(BM_UrlFullEncode);

void BM_StringWithSyncID(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(stringWithSyncID_vqf());
}
BENCHMARK(BM_StringWithSyncID);

} // namespace stringencodingbench
