/*
 * Takes a song recognition upload, decodes and hashes it as it arrives, and answers with a fixture
 * document, either partway through the upload or after its end. handle() gathers what it learns in
 * a RecognitionUpload, which answer() adds to and record() finally stores. The options and the
 * recorded uploads are shared between requests and guarded by one mutex, held only to copy or
 * change them and not while a body is read.
 */
#include "tools/service/RecognitionHandler.h"

#include "tools/service/ListHandler.h"

#include "tools/service/Gzip.h"
#include "tools/service/ServiceError.h"
#include "tools/service/ServiceRouter.h"
#include "tools/service/SpeexUploadParser.h"

#include "platform/foundation/Hashing.h"

#include <openssl/evp.h>

#include <cstdio>
#include <ctime>

namespace service {

namespace {
constexpr std::size_t kAnswerPiece = 1024;
} // namespace

RecognitionHandler::RecognitionHandler(ResultFixtures fixtures, RecognitionOptions options)
    : fixtures_(std::move(fixtures)), options_(std::move(options)) {}

bool RecognitionHandler::handles(const ServiceRequest& request) const {
    return request.method == "POST" && (request.path == "/v2/" || request.path == "/v2") &&
           request.parameter("method") == "search" && request.parameter("type") == "identify";
}

void RecognitionHandler::setOptions(RecognitionOptions options) {
    std::lock_guard lock(mutex_);
    options_ = std::move(options);
}

RecognitionOptions RecognitionHandler::options() const {
    std::lock_guard lock(mutex_);
    return options_;
}

// A copy, oldest upload first, which later requests do not change.
std::vector<RecognitionUpload> RecognitionHandler::uploads() const {
    std::lock_guard lock(mutex_);
    return {uploads_.begin(), uploads_.end()};
}

void RecognitionHandler::record(RecognitionUpload upload) {
    std::lock_guard lock(mutex_);
    uploads_.push_back(std::move(upload));
    // Drops the oldest, so at most kRecordedUploads are kept.
    if (uploads_.size() > kRecordedUploads) uploads_.pop_front();
}

void RecognitionHandler::answer(ServiceExchange& exchange, const RecognitionOptions& options, RecognitionUpload& upload) {
    auto document = fixtures_.recognitionAnswer(options.answer);
    if (!document) {
        const std::string body = errorDocument(document.error().localizedDescription());
        exchange.respond(500, kXmlContentType, asBytes(body));
        return;
    }
    const std::string text = withServiceAddress(std::move(*document), exchange.request());
    streamwire::HeaderList extra;
    platform::Data body(text.begin(), text.end());
    if (exchange.request().acceptsGzip()) {
        body = gzipCompress(body);
        extra.add("Content-Encoding", "gzip");
        upload.answerGzipped = true;
    }
    exchange.beginChunked(200, kXmlContentType, extra);
    // A body of 2500 bytes goes out as 1024, 1024 and 452; the minimum keeps the last piece within
    // the body.
    for (std::size_t at = 0; at < body.size(); at += kAnswerPiece)
        exchange.writeChunk(std::span(body).subspan(at, std::min(kAnswerPiece, body.size() - at)));
    exchange.endChunked();
    if (options.stampAnswers) {
        timespec now{};
        // Taken after the last chunk, from a clock that setting the system time does not move, so
        // it can be compared with other monotonic readings on the same machine.
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::fprintf(stderr, "varnello-service: answered at %lld.%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
        std::fflush(stderr);
    }
}

void RecognitionHandler::handle(ServiceExchange& exchange) {
    const RecognitionOptions options = this->options();
    RecognitionUpload upload;
    upload.target = exchange.request().target;
    SpeexUploadParser parser;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> digest(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    EVP_DigestInit_ex(digest.get(), EVP_sha1(), nullptr);

    auto status = exchange.readBody([&](std::span<const std::uint8_t> bytes) -> platform::Status {
        // Counted and hashed before parsing, so the size and SHA-1 of a refused upload include the
        // piece that broke it.
        upload.byteCount += bytes.size();
        EVP_DigestUpdate(digest.get(), bytes.data(), bytes.size());
        if (auto pushed = parser.push(bytes); !pushed) return pushed;
        // The answered() test keeps later pieces from answering again. The callback still returns
        // success afterwards, so the rest of the upload is hashed and decoded for the record.
        if (options.timing == AnswerTiming::Early && !exchange.answered() && parser.packets() >= options.earlyAfterPackets) {
            upload.answeredEarly = true;
            answer(exchange, options, upload);
        }
        return {};
    });
    // Skipped after a failed read, so that the first error is the one reported.
    if (status) status = parser.finish();

    unsigned char sum[EVP_MAX_MD_SIZE];
    unsigned sumLength = 0;
    EVP_DigestFinal_ex(digest.get(), sum, &sumLength);
    // Only the first sumLength bytes are filled in: 20 for SHA-1, which make 40 hex characters.
    upload.sha1 = platform::Hashing::hexString(platform::Data(sum, sum + sumLength));
    upload.sampleRate = parser.sampleRate();
    upload.packets = parser.packets();
    upload.samples = parser.samples();
    upload.seconds = parser.seconds();
    upload.pcmSha1 = parser.pcmSha1();
    if (!status) {
        upload.error = status.error().localizedDescription();
        // A refused upload is rare and hard to make again: its reason must outlive the answer.
        std::fprintf(stderr, "varnello-service: refused an upload: %s (%llu bytes, %llu packets)\n", upload.error.c_str(),
                     static_cast<unsigned long long>(upload.byteCount), static_cast<unsigned long long>(upload.packets));
        // After an early answer a refusal can only be logged and recorded, since the response has
        // already gone.
        if (!exchange.answered()) {
            const std::string body = errorDocument(upload.error);
            exchange.respond(statusForBodyError(status.error()), kXmlContentType, asBytes(body));
        }
    } else {
        // Describes the upload, not the answer: it stays true even if answer() responds with a 500
        // for lack of a document.
        upload.valid = true;
        if (!exchange.answered()) answer(exchange, options, upload);
    }
    // Comes last because answer() still writes to the upload. A client may therefore have its
    // answer shortly before uploads() lists the request.
    record(std::move(upload));
}

} // namespace service
