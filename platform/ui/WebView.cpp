#include "platform/ui/WebView.h"

#include "platform/ui/TextLayout.h"

#include <cairo.h>
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <cstring>
#include <memory>

namespace platform {

namespace {

constexpr int kMaxDepth = 64;

struct DocumentDeleter {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using Document = std::unique_ptr<xmlDoc, DocumentDeleter>;

Document parsed(const std::string& html) {
    if (html.empty()) return nullptr;
    return Document(htmlReadMemory(html.data(), int(html.size()), nullptr, "UTF-8",
                                   HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET | HTML_PARSE_RECOVER));
}

bool named(const xmlNode* node, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (xmlStrcasecmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0) return true;
    return false;
}

struct Block {
    std::string text;
    bool heading = false;
};

// Text in blocks: block elements and line breaks end one; scripts, styles and hidden spans add none.
void collect(const xmlNode* node, std::vector<Block>& blocks, int depth) {
    if (depth > kMaxDepth) return;
    for (const xmlNode* child = node; child; child = child->next) {
        if (child->type == XML_TEXT_NODE && child->content) {
            std::string text(reinterpret_cast<const char*>(child->content));
            for (char& c : text)
                if (c == '\n' || c == '\t' || c == '\r') c = ' ';
            if (blocks.empty()) blocks.emplace_back();
            blocks.back().text += text;
            continue;
        }
        if (child->type != XML_ELEMENT_NODE) continue;
        if (named(child, {"script", "style", "head", "title"})) continue;
        if (xmlChar* style = xmlGetProp(child, reinterpret_cast<const xmlChar*>("style"))) {
            const bool hidden = std::strstr(reinterpret_cast<const char*>(style), "display: none") ||
                                std::strstr(reinterpret_cast<const char*>(style), "display:none");
            xmlFree(style);
            if (hidden) continue;
        }
        const bool block = named(child, {"p", "div", "h1", "h2", "h3", "h4", "h5", "h6", "li", "br", "tr", "body"});
        if (block) blocks.push_back({{}, named(child, {"h1", "h2", "h3", "h4", "h5", "h6"})});
        collect(child->children, blocks, depth + 1);
        if (block) blocks.push_back({});
    }
}

void collectLinks(const xmlNode* node, std::vector<std::string>& links, int depth) {
    if (depth > kMaxDepth) return;
    for (const xmlNode* child = node; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        if (named(child, {"a"}))
            if (xmlChar* href = xmlGetProp(child, reinterpret_cast<const xmlChar*>("href"))) {
                links.emplace_back(reinterpret_cast<const char*>(href));
                xmlFree(href);
            }
        collectLinks(child->children, links, depth + 1);
    }
}

// The page's own background: "background" or "background-color" of the body as #RRGGBB.
ColorPtr bodyBackground(xmlDoc* doc) {
    const xmlNode* root = xmlDocGetRootElement(doc);
    for (const xmlNode* child = root ? root->children : nullptr; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE || !named(child, {"body"})) continue;
        xmlChar* style = xmlGetProp(child, reinterpret_cast<const xmlChar*>("style"));
        if (!style) return nullptr;
        const std::string text(reinterpret_cast<const char*>(style));
        xmlFree(style);
        const auto at = text.find("background");
        const auto hash = at == std::string::npos ? at : text.find('#', at);
        if (hash == std::string::npos || hash + 7 > text.size()) return nullptr;
        unsigned rgb = 0;
        for (std::size_t i = hash + 1; i < hash + 7; ++i) {
            const char c = text[i];
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0) return nullptr;
            rgb = rgb * 16 + unsigned(digit);
        }
        return Color::colorWithRed(((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, 1);
    }
    return nullptr;
}

std::string collapsed(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

} // namespace

WebView::WebView(const Rect& frame) : View(frame) {}

bool WebView::mayStart(const std::optional<std::string>& url, WebViewNavigationType type) {
    auto d = delegate();
    return !d || d->webViewShouldStartLoadWithRequest(*this, url, type);
}

void WebView::loadRequest(const std::string& url) {
    if (!mayStart(url, WebViewNavigationType::Other)) return;
    currentURL_ = url;
    // No network of its own: the address is where the view is; its HTML stays until new HTML comes.
    loading_ = false;
    setNeedsDisplay();
}

void WebView::loadHTMLString(const std::string& html, const std::optional<std::string>& baseURL) {
    html_ = html.substr(0, kMaxHTMLBytes);
    baseURL_ = baseURL;
    loading_ = false;
    setNeedsDisplay();
}

std::string WebView::stringByEvaluatingJavaScriptFromString(const std::string& script) {
    scripts_.push_back(script);
    return {};
}

std::vector<std::string> WebView::linkURLs() const {
    std::vector<std::string> links;
    if (auto doc = parsed(html_)) collectLinks(xmlDocGetRootElement(doc.get()), links, 0);
    return links;
}

std::vector<std::string> WebView::textBlocks() const {
    std::vector<std::string> out;
    auto doc = parsed(html_);
    if (!doc) return out;
    std::vector<Block> blocks;
    collect(xmlDocGetRootElement(doc.get()), blocks, 0);
    for (const auto& block : blocks)
        if (auto text = collapsed(block.text); !text.empty()) out.push_back(text);
    return out;
}

bool WebView::followLink(const std::string& url, WebViewNavigationType type) {
    if (!mayStart(url, type)) return false;
    currentURL_ = url;
    setNeedsDisplay();
    return true;
}

void WebView::drawRect(cairo_t* cr, const Rect&) {
    auto doc = parsed(html_);
    if (!doc) return;
    if (auto background = bodyBackground(doc.get())) {
        const auto c = background->rgba();
        cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
        cairo_rectangle(cr, 0, 0, bounds().width(), bounds().height());
        cairo_fill(cr);
    }
    std::vector<Block> blocks;
    collect(xmlDocGetRootElement(doc.get()), blocks, 0);
    const double inset = 8;
    double y = inset;
    const double width = bounds().width() - 2 * inset;
    for (const auto& block : blocks) {
        const std::string text = collapsed(block.text);
        if (text.empty()) continue;
        TextLayoutOptions options;
        options.width = width;
        options.font = block.heading ? Font::boldSystemFontOfSize(17) : Font::systemFontOfSize(14);
        options.color = Color::darkGrayColor();
        const AttributedString shown(text);
        const TextMetrics m = TextLayout::measure(shown, options);
        if (y >= bounds().height()) break;
        TextLayout::draw(cr, shown, {inset, y, width, m.size.height}, options);
        y += m.size.height + 6;
    }
}

} // namespace platform
