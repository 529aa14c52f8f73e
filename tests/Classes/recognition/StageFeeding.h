#pragma once

#include "AudioEventRecorder.h"
#include "platform/foundation/TestEnvironment.h"

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

// What came out of a stage fed one stream.
struct StageOutput {
    std::vector<std::uint8_t> bytes;
    std::vector<std::vector<std::uint8_t>> chunks;
    std::vector<std::string> control;
    unsigned rate = 0;
    std::optional<bool> finished; // the finish handler's answer, once it ran
};

inline std::vector<std::uint8_t> pcmBytes(const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> bytes(samples.size() * 2);
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

// Announces the rate, begins, feeds the input cut by the repeating chunk pattern (empty: whole)
// and finishes; runs the main queue until the finish handler has answered.
inline StageOutput feedStage(platform::TestEnvironment& env, const std::shared_ptr<VQDAudioStage>& stage, unsigned inputRate,
                             const std::vector<std::uint8_t>& input, const std::vector<std::size_t>& pattern = {}) {
    auto recorder = std::make_shared<AudioEventRecorder>();
    stage->setAudioDestination(recorder);
    stage->audioSourceSetInputSampleRate(nullptr, inputRate);
    stage->audioSourceWillBeginSending(nullptr);
    std::size_t at = 0;
    std::size_t turn = 0;
    while (at < input.size()) {
        std::size_t size = pattern.empty() ? input.size() : pattern[turn++ % pattern.size()];
        size = std::min(size, input.size() - at);
        stage->audioSourceAvailableBytes(nullptr, input.data() + at, size);
        at += size;
    }
    StageOutput output;
    stage->audioSourceDidFinishSending(nullptr, [&](bool ok) { output.finished = ok; });
    env.drain();
    output.bytes = recorder->bytes();
    output.chunks = recorder->chunks();
    output.control = recorder->controlEvents();
    output.rate = recorder->rate();
    return output;
}
