#pragma once

#include "tools/service/ResultFixtures.h"
#include "tools/service/ServiceHandler.h"

#include <deque>
#include <mutex>
#include <vector>

namespace service {

enum class AnswerTiming {
    Late,  // after the whole upload arrived
    Early, // as soon as enough audio arrived, while the client is still sending
};

struct RecognitionOptions {
    // fixture: one-track, several-tracks, no-result, server-message, results-with-messages, station
    std::string answer = "one-track";
    AnswerTiming timing = AnswerTiming::Late;
    std::uint64_t earlyAfterPackets = 50; // one second of 20 ms frames
    // Each answer, once written, is noted on stderr with the monotonic clock's seconds, so a
    // measurement can take the time from there to the client's output.
    bool stampAnswers = false;
};

// What one recognition upload brought.
struct RecognitionUpload {
    std::string target;
    bool valid = false;
    std::string error;
    int sampleRate = 0;
    std::uint64_t packets = 0;
    std::uint64_t samples = 0;
    double seconds = 0;
    // The de-chunked upload, kept as its size and SHA-1 only: the service must not hold on to
    // audio it has already decoded.
    std::uint64_t byteCount = 0;
    std::string sha1;
    std::string pcmSha1; // of the decoded audio
    bool answeredEarly = false;
    bool answerGzipped = false;
};

// The recognition method: "/v2/?method=search&type=identify...". Reads the Speex upload as it
// arrives, decodes every frame, and answers a legacy result document, chunked, gzip when
// accepted; a malformed stream gets a 400 and an error document.
class RecognitionHandler : public ServiceHandler {
public:
    explicit RecognitionHandler(ResultFixtures fixtures = ResultFixtures(), RecognitionOptions options = {});

    bool handles(const ServiceRequest& request) const override;
    void handle(ServiceExchange& exchange) override;

    void setOptions(RecognitionOptions options);
    RecognitionOptions options() const;
    // The latest uploads, oldest first; the history is bounded so a long run does not grow.
    std::vector<RecognitionUpload> uploads() const;
    static constexpr std::size_t kRecordedUploads = 64;

private:
    void answer(ServiceExchange& exchange, const RecognitionOptions& options, RecognitionUpload& upload);
    void record(RecognitionUpload upload);

    ResultFixtures fixtures_;
    mutable std::mutex mutex_;
    RecognitionOptions options_;
    std::deque<RecognitionUpload> uploads_;
};

} // namespace service
