/*
 * Pulls the title, link and frame addresses and a meta refresh out of HTML while its bytes arrive,
 * without building a document tree. Each fed chunk goes to libxml2's push parser, which calls the
 * static handlers back with the reader as their context, and these fill its fields. Addresses are
 * resolved as their tag is read, so a base element affects only what follows it. A last call to
 * finish lets the parser work off what it still holds; bytes fed after that are ignored.
 */
#include "platform/ui/WebDocumentReader.h"

#include <libxml/HTMLparser.h>
#include <libxml/uri.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

bool webReaderNamed(const unsigned char* name, const char* wanted) {
    return name && xmlStrcasecmp(name, reinterpret_cast<const xmlChar*>(wanted)) == 0;
}

std::optional<std::string> webReaderAttribute(const unsigned char** attributes, const char* wanted) {
    // The array alternates names and values and ends at a null name; it is null itself for a tag
    // without attributes. An attribute without a value gives an empty string, which callers can
    // tell from an absent one.
    for (auto a = attributes; a && a[0]; a += 2)
        if (webReaderNamed(a[0], wanted)) return a[1] ? std::string(reinterpret_cast<const char*>(a[1])) : std::string();
    return std::nullopt;
}

std::string webReaderTrimmed(std::string text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

} // namespace

WebDocumentReader::WebDocumentReader(std::optional<std::string> baseURL) : baseURL_(std::move(baseURL)) {
    htmlSAXHandler sax;
    // Handlers left null are skipped by the parser, so only the three set below run.
    std::memset(&sax, 0, sizeof sax);
    sax.startElement = &WebDocumentReader::startElement;
    sax.endElement = &WebDocumentReader::endElement;
    sax.characters = &WebDocumentReader::characters;
    // The parser copies the handler table but keeps the pointer to this reader, which must
    // therefore stay at its address while the parser lives.
    parser_ = htmlCreatePushParserCtxt(&sax, this, nullptr, 0, nullptr, XML_CHAR_ENCODING_NONE);
    if (parser_) htmlCtxtUseOptions(parser_, HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET | HTML_PARSE_RECOVER);
}

WebDocumentReader::~WebDocumentReader() {
    if (parser_) htmlFreeParserCtxt(parser_);
}

void WebDocumentReader::feed(std::string_view bytes) {
    if (!parser_ || finished_ || bytes.empty()) return;
    // The parser takes an int length: feed very large chunks in pieces.
    constexpr std::size_t kPiece = 1 << 20;
    for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
        const auto piece = bytes.substr(at, kPiece);
        htmlParseChunk(parser_, piece.data(), int(piece.size()), 0);
    }
}

void WebDocumentReader::finish() {
    if (!parser_ || finished_) return;
    // Set before the closing call, so the input is ended once only; handlers may still run during
    // that call and add results.
    finished_ = true;
    htmlParseChunk(parser_, nullptr, 0, 1);
}

std::string WebDocumentReader::title() const {
    std::string out;
    for (char c : title_) {
        const bool space = c == ' ' || c == '\n' || c == '\t' || c == '\r';
        // Drops leading white space and shortens each run to one space: a title of "  A \n B "
        // comes out as "A B".
        if (space && (out.empty() || out.back() == ' ')) continue;
        out += space ? ' ' : c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::vector<std::string> WebDocumentReader::takeFrames() {
    // Gives only the frames found since the last call. The list itself keeps them all, so the
    // kMaxFrames limit counts over the whole document.
    std::vector<std::string> found(frames_.begin() + std::ptrdiff_t(framesTaken_), frames_.end());
    framesTaken_ = frames_.size();
    return found;
}

std::string WebDocumentReader::resolve(const std::string& address, const std::optional<std::string>& base) {
    if (!base || base->empty()) return address;
    xmlChar* built =
        xmlBuildURI(reinterpret_cast<const xmlChar*>(address.c_str()), reinterpret_cast<const xmlChar*>(base->c_str()));
    // An address that cannot be combined with the base is passed on unchanged.
    if (!built) return address;
    std::string out(reinterpret_cast<const char*>(built));
    xmlFree(built);
    return out;
}

void WebDocumentReader::startElement(void* context, const unsigned char* name, const unsigned char** attributes) {
    auto& self = *static_cast<WebDocumentReader*>(context);
    if (webReaderNamed(name, "title")) {
        // Once a title has been closed, later title elements are ignored.
        self.inTitle_ = !self.titleRead_;
    } else if (webReaderNamed(name, "a")) {
        if (auto href = webReaderAttribute(attributes, "href")) self.links_.push_back(resolve(*href, self.baseURL_));
    } else if (webReaderNamed(name, "iframe")) {
        auto src = webReaderAttribute(attributes, "src");
        if (src && !src->empty() && self.frames_.size() < kMaxFrames) self.frames_.push_back(resolve(*src, self.baseURL_));
    } else if (webReaderNamed(name, "base")) {
        if (auto href = webReaderAttribute(attributes, "href"); href && !href->empty())
            self.baseURL_ = resolve(*href, self.baseURL_);
    } else if (webReaderNamed(name, "meta")) {
        auto equiv = webReaderAttribute(attributes, "http-equiv");
        auto content = webReaderAttribute(attributes, "content");
        if (equiv && content &&
            xmlStrcasecmp(reinterpret_cast<const xmlChar*>(equiv->c_str()), reinterpret_cast<const xmlChar*>("refresh")) == 0)
            self.readRefresh(*content);
    }
}

void WebDocumentReader::endElement(void* context, const unsigned char* name) {
    auto& self = *static_cast<WebDocumentReader*>(context);
    // A stray end tag must not count as a title read, or the real title after it would be skipped.
    if (webReaderNamed(name, "title") && self.inTitle_) {
        self.inTitle_ = false;
        self.titleRead_ = true;
    }
}

void WebDocumentReader::characters(void* context, const unsigned char* text, int length) {
    auto& self = *static_cast<WebDocumentReader*>(context);
    if (!self.inTitle_ || length <= 0) return;
    // One title may arrive in several calls, so each adds only what still fits under
    // kMaxTitleBytes. The text has no terminating null; length alone bounds it.
    const std::size_t room = kMaxTitleBytes > self.title_.size() ? kMaxTitleBytes - self.title_.size() : 0;
    self.title_.append(reinterpret_cast<const char*>(text), std::min<std::size_t>(room, std::size_t(length)));
}

// "5; url=next.html": the first refresh only; a refresh without an address reloads the page.
void WebDocumentReader::readRefresh(const std::string& content) {
    // A refresh rejected below leaves this unset, so a later valid one can still count.
    if (refresh_) return;
    const auto semicolon = content.find_first_of(";,");
    char* end = nullptr;
    const std::string delayText = webReaderTrimmed(content.substr(0, semicolon));
    const double delay = std::strtod(delayText.c_str(), &end);
    // The whole text before the separator must be a number: "5x" is refused, as are an empty, a
    // negative and a NaN delay. The negated comparison is what catches NaN.
    if (delayText.empty() || end != delayText.c_str() + delayText.size() || !(delay >= 0)) return;
    std::string url;
    if (semicolon != std::string::npos) {
        std::string rest = webReaderTrimmed(content.substr(semicolon + 1));
        if (rest.size() >= 4 && std::tolower(static_cast<unsigned char>(rest[0])) == 'u' &&
            std::tolower(static_cast<unsigned char>(rest[1])) == 'r' &&
            std::tolower(static_cast<unsigned char>(rest[2])) == 'l') {
            const auto equals = rest.find('=');
            if (equals != std::string::npos) rest = webReaderTrimmed(rest.substr(equals + 1));
        }
        // The length check keeps a lone quote from being taken as both the opening and the closing
        // one.
        if (rest.size() >= 2 && (rest.front() == '\'' || rest.front() == '"') && rest.back() == rest.front())
            rest = rest.substr(1, rest.size() - 2);
        url = rest;
    }
    // From "5; URL='next.html'" come a delay of 5 and next.html resolved against the base; from a
    // bare "5", the base address itself, or an empty string without a base.
    refresh_ = Refresh{delay, url.empty() ? baseURL_.value_or("") : resolve(url, baseURL_)};
}

} // namespace platform
