#include "library/StreamWire/ResponseReader.h"

#include "library/StreamWire/StreamWireError.h"

namespace streamwire {

ResponseReader::ResponseReader(std::vector<std::string> endTags, ReaderLimits limits)
    : limits_(limits), head_(limits.maxHeadBytes), endTags_(std::move(endTags)) {}

void ResponseReader::append(std::span<const std::uint8_t> bytes) {
    if (done()) return;
    while (!hasHead()) {
        const std::size_t used = head_.consume(bytes);
        if (head_.state() == HeadParser::State::Failed) return fail(head_.error());
        if (!hasHead()) return;
        bytes = bytes.subspan(used);
        const auto status = parseStatusLine(head_.startLine());
        if (status && *status >= 100 && *status < 200 && *status != 101) {
            head_ = HeadParser(limits_.maxHeadBytes); // an interim answer: the real one follows
            continue;
        }
        startBody();
        if (done()) return;
    }
    appendBody(bytes);
}

void ResponseReader::startBody() {
    const auto status = parseStatusLine(head_.startLine());
    if (!status) return fail(wireError(WireErrorCode::MalformedHead, "bad status line"));
    status_ = *status;

    const HeaderList& h = head_.headers();
    chunked_ = h.hasToken("Transfer-Encoding", "chunked");
    if (!chunked_) {
        if (const auto length = h.get("Content-Length")) {
            contentLength_ = parseDecimal64(*length);
            if (!contentLength_) return fail(wireError(WireErrorCode::MalformedHead, "bad Content-Length"));
            if (*contentLength_ > limits_.maxBodyBytes) return fail(wireError(WireErrorCode::BodyTooLarge));
        }
    }

    auto coding = ContentDecoder::Coding::Identity;
    if (const auto encoding = h.get("Content-Encoding")) {
        const std::string_view value = trimmed(*encoding);
        if (equalsIgnoringCase(value, "gzip") || equalsIgnoringCase(value, "x-gzip"))
            coding = ContentDecoder::Coding::Gzip;
        else if (equalsIgnoringCase(value, "deflate"))
            coding = ContentDecoder::Coding::Deflate;
        else if (!value.empty() && !equalsIgnoringCase(value, "identity"))
            return fail(wireError(WireErrorCode::DecodeFailed, "unsupported content coding"));
    }
    content_ = std::make_unique<ContentDecoder>(coding, limits_.maxBodyBytes);

    if (status_ == 204 || status_ == 304 || status_ == 101 || (contentLength_ && *contentLength_ == 0))
        complete(Completion::NoBody);
}

void ResponseReader::appendBody(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return;
    if (chunked_) {
        received_ += bytes.size();
        if (received_ / 4 > limits_.maxBodyBytes) // framing and compression never need more
            return fail(wireError(WireErrorCode::BodyTooLarge));
        chunks_.consume(bytes, [this](std::span<const std::uint8_t> data) {
            if (!done()) decode(data);
        });
        if (done()) return;
        if (chunks_.isFailed()) return fail(chunks_.error());
        if (chunks_.isDone()) {
            if (auto status = content_->finish(); !status) return fail(status.error());
            complete(Completion::LastChunk);
        }
        return;
    }
    if (contentLength_) {
        const std::uint64_t left = *contentLength_ - received_;
        if (bytes.size() > left) bytes = bytes.first(static_cast<std::size_t>(left)); // bytes past the body are not ours
    } else if (bytes.size() > limits_.maxBodyBytes - std::min(limits_.maxBodyBytes, received_)) {
        return fail(wireError(WireErrorCode::BodyTooLarge));
    }
    received_ += bytes.size();
    decode(bytes);
    if (done()) return;
    if (contentLength_ && received_ == *contentLength_) {
        if (auto status = content_->finish(); !status) return fail(status.error());
        complete(Completion::ContentLength);
    }
}

void ResponseReader::decode(std::span<const std::uint8_t> bytes) {
    const std::size_t before = body_.size();
    if (auto status = content_->decode(bytes, body_); !status) return fail(status.error());
    if (body_.size() != before && endTags_.matches(body_)) complete(Completion::EndTag);
}

void ResponseReader::finishInput() {
    if (done()) return;
    if (!hasHead()) return fail(wireError(WireErrorCode::Truncated, "connection closed before the response head"));
    if (chunked_ || contentLength_) return fail(wireError(WireErrorCode::Truncated, "connection closed inside the body"));
    if (auto status = content_->finish(); !status) return fail(status.error());
    complete(Completion::EndOfInput);
}

void ResponseReader::complete(Completion how) {
    if (!done()) completion_ = how;
}

void ResponseReader::fail(platform::Error error) {
    if (!done()) error_ = std::move(error);
}

} // namespace streamwire
