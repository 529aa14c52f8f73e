// Feeds arbitrary streams to the WAV and Speex decoders, whole and in pieces of a size taken
// from the first byte: both ways must give the same audio, rate and outcome.
#include "Classes/recognition/VQDAudioDecoderSpeex.h"
#include "Classes/recognition/VQDAudioDecoderWAV.h"
#include "tests/Classes/recognition/StageFeeding.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
std::shared_ptr<VQDAudioDecoderBase> decoder(bool wav) {
    if (wav) return std::make_shared<VQDAudioDecoderWAV>();
    return std::make_shared<VQDAudioDecoderSpeex>();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static platform::TestEnvironment env;
    if (size < 1) return 0;
    const std::vector<std::uint8_t> input(bytes + 1, bytes + size);
    const std::size_t piece = 1 + bytes[0] % 64;
    (void)VQDAudioDecoderBase::decoderForAudioData(input);
    for (bool wav : {true, false}) {
        const StageOutput whole = feedStage(env, decoder(wav), 0, input);
        const StageOutput pieces = feedStage(env, decoder(wav), 0, input, {piece});
        if (whole.bytes != pieces.bytes || whole.rate != pieces.rate || whole.finished != pieces.finished) std::abort();
    }
    return 0;
}
