#pragma once

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <memory>
#include <string>

namespace platform {

struct HTMLDocumentDeleter {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using HTMLDocument = std::unique_ptr<xmlDoc, HTMLDocumentDeleter>;

// A page's HTML read as a browser reads it: errors recovered, nothing fetched; none when empty.
inline HTMLDocument parseHTMLDocument(const std::string& html) {
    if (html.empty()) return nullptr;
    return HTMLDocument(htmlReadMemory(html.data(), int(html.size()), nullptr, "UTF-8",
                                       HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET | HTML_PARSE_RECOVER));
}

} // namespace platform
