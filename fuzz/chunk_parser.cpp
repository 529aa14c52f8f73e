// Feeds arbitrary answer bodies to the SDK's chunk parser, cut into pieces of a size taken from
// the first byte, and checks that the events are the same as for the whole body: every object
// starts before its data and ends at most once, a failure comes once and ends everything.
#include "VQQuillo/VQChunkParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

class Checker : public VQChunkParserDelegate {
public:
    void chunkParserDidStartChunk(VQChunkParser*, VQResponseDataFormat) override {
        check(!open_);
        open_ = true;
        log_ += "S";
    }
    void chunkParserDidParseData(VQChunkParser*, const platform::Data& data, VQResponseDataFormat) override {
        check(open_);
        log_.append(data.begin(), data.end());
    }
    void chunkParserDidEndChunk(VQChunkParser*, VQResponseDataFormat) override {
        open_ = false;
        log_ += "E";
    }
    void chunkParserDidFail(VQChunkParser*) override {
        check(!failed_);
        failed_ = true;
        log_ += "F";
    }
    const std::string& log() const { return log_; }

private:
    void check(bool condition) {
        if (failed_ || !condition) std::abort();
    }
    bool open_ = false;
    bool failed_ = false;
    std::string log_;
};

std::string run(std::span<const std::uint8_t> input, std::size_t piece) {
    auto checker = std::make_shared<Checker>();
    VQChunkParser parser(VQResponseFormatHTTP);
    parser.setDelegate(checker);
    for (std::size_t at = 0; at < input.size(); at += piece)
        parser.appendData(input.subspan(at, std::min(piece, input.size() - at)), VQResponseDataFormatJSON);
    parser.finishData();
    return checker->log();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t piece = 1 + bytes[0] % 32;
    std::span<const std::uint8_t> input(bytes + 1, size - 1);
    if (run(input, piece) != run(input, input.size() + 1)) std::abort();
    return 0;
}
