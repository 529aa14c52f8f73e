#include "VQQuillo/VQHTTPSocketFileStreamerResponse.h"

#include "library/StreamWire/ResponseReader.h"

VQHTTPSocketFileStreamerResponse::VQHTTPSocketFileStreamerResponse(std::vector<std::string> endTags)
    : reader_(std::make_unique<streamwire::ResponseReader>(std::move(endTags))) {}

VQHTTPSocketFileStreamerResponse::~VQHTTPSocketFileStreamerResponse() = default;

std::vector<std::string> VQHTTPSocketFileStreamerResponse::defaultEndTags() { return streamwire::EndTagMatcher::defaultTags(); }

VQHTTPSocketFileStreamerResponse::Piece VQHTTPSocketFileStreamerResponse::pieceFrom(const streamwire::ResponseReader& reader,
                                                                                    std::uint64_t bodyOffset, bool headersSent) {
    Piece piece;
    piece.statusCode = reader.statusCode();
    if (reader.hasHead() && !headersSent) {
        piece.headers = reader.headers().fields();
    }
    const auto& body = reader.body();
    piece.bodyOffset = bodyOffset;
    if (body.size() > bodyOffset) piece.bytes.assign(body.begin() + static_cast<std::ptrdiff_t>(bodyOffset), body.end());
    piece.contentComplete = reader.completion() == streamwire::ResponseReader::Completion::ContentLength;
    return piece;
}

void VQHTTPSocketFileStreamerResponse::appendBytes(const std::uint8_t* bytes, std::size_t length) {
    if (length == 0) return;
    reader_->append(std::span(bytes, length));
    apply(pieceFrom(*reader_, body_.size(), headers_.has_value()));
}

void VQHTTPSocketFileStreamerResponse::apply(const Piece& piece) {
    statusCode_ = piece.statusCode;
    if (piece.headers && !headers_) {
        fields_ = *piece.headers;
        headers_ = Headers{};
        for (const auto& [name, value] : fields_) (*headers_)[name] = value;
    }
    // Pieces come in order; the body was never cleared while an attempt still ran.
    if (piece.bodyOffset <= body_.size() && piece.bodyOffset + piece.bytes.size() > body_.size())
        body_.insert(body_.end(), piece.bytes.begin() + static_cast<std::ptrdiff_t>(body_.size() - piece.bodyOffset),
                     piece.bytes.end());
    contentComplete_ = contentComplete_ || piece.contentComplete;
}

std::optional<platform::Error> VQHTTPSocketFileStreamerResponse::error() const { return reader_->error(); }

VQHTTPSocketFileStreamerResponse::Headers VQHTTPSocketFileStreamerResponse::headers() const {
    return headers_.value_or(Headers{});
}
