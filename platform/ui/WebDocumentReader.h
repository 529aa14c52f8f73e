#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

typedef struct _xmlParserCtxt xmlParserCtxt;

namespace platform {

// Reads an HTML document as its bytes arrive (libxml2's HTML push parser) and keeps what a web
// view acts on before the page ends: the title, the links, the frames and a meta refresh.
// Addresses are resolved against the document's base URL.
class WebDocumentReader {
public:
    static constexpr std::size_t kMaxFrames = 16;
    static constexpr std::size_t kMaxTitleBytes = 1024;

    struct Refresh {
        double delay = 0;
        std::string url;
    };

    explicit WebDocumentReader(std::optional<std::string> baseURL);
    ~WebDocumentReader();
    WebDocumentReader(const WebDocumentReader&) = delete;
    WebDocumentReader& operator=(const WebDocumentReader&) = delete;

    void feed(std::string_view bytes);
    void finish();

    // Whitespace collapsed.
    std::string title() const;
    const std::vector<std::string>& links() const { return links_; }
    // The frames found since the last call, in document order (at most kMaxFrames in all).
    std::vector<std::string> takeFrames();
    const std::optional<Refresh>& refresh() const { return refresh_; }

    // The address resolved against the base, as the document would; the address itself without a base.
    static std::string resolve(const std::string& address, const std::optional<std::string>& base);

private:
    static void startElement(void* context, const unsigned char* name, const unsigned char** attributes);
    static void endElement(void* context, const unsigned char* name);
    static void characters(void* context, const unsigned char* text, int length);
    void readRefresh(const std::string& content);

    xmlParserCtxt* parser_ = nullptr;
    std::optional<std::string> baseURL_;
    std::string title_;
    bool inTitle_ = false;
    bool titleRead_ = false;
    std::vector<std::string> links_;
    std::vector<std::string> frames_;
    std::size_t framesTaken_ = 0;
    std::optional<Refresh> refresh_;
    bool finished_ = false;
};

} // namespace platform
