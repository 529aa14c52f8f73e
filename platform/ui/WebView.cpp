/*
 * Loads a page from an address or from given markup, keeps its HTML up to a byte limit and draws
 * it as a plain column of text, links and controls. navigate and loadHTMLString drop the loads
 * under way, raise generation_ and make a new reader; the bytes then pass through receive to html_
 * and the reader, and a load ends once, in finishLoad, failLoad or cancelLoads. Drawing and the
 * queries for links, forms and text parse html_ anew. drawRect notes where it put buttons and
 * links, and touchesEnded finds taps in those rectangles.
 */
#include "platform/ui/WebView.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/net/URLConnection.h"
#include "platform/net/URLError.h"
#include "platform/ui/Backdrop.h"
#include "platform/ui/HTMLDocument.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/WebDocumentReader.h"

#include <cairo.h>
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>
#include <libxml/uri.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

namespace {

// Bounds the recursion of the tree walks, however deep the markup nests; elements below this depth
// are passed over.
constexpr int kMaxDepth = 64;

// Ignores case. The node must be an element, which callers check by its type before they ask.
bool named(const xmlNode* node, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (xmlStrcasecmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0) return true;
    return false;
}

// One run of text or one control, in page order. collect opens blocks freely, so many are empty;
// those who read them collapse the text and skip what is left blank.
struct Block {
    enum class Kind { Text, Heading, Button, Field };
    std::string text;
    Kind kind = Kind::Text;
    // Characters of the text inside a link and outside one: a block of link text alone draws as a link.
    std::size_t linkChars = 0, plainChars = 0;
    // Where a tap on the block goes: the first link it holds.
    std::string href = {};
    bool isHeading() const { return kind == Kind::Heading; }
    bool isControl() const { return kind == Kind::Button || kind == Kind::Field; }
    // "See <a>here</a>" counts 3 plain and 4 link characters, so it draws as ordinary text, yet
    // its href still makes the block answer a tap.
    bool isLink() const { return linkChars > 0 && plainChars == 0; }
};

// Returns its own copy and frees libxml2's. A missing attribute reads as an empty string, like an
// empty one.
std::string attribute(const xmlNode* node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (!value) return {};
    std::string out(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return out;
}

// A form control as a block of its own: buttons with their label, fields with what they hold or
// their placeholder (a password as stars). Hidden inputs, boxes and pickers draw nothing.
std::optional<Block> controlBlock(const xmlNode* node) {
    if (named(node, {"input"})) {
        std::string type = attribute(node, "type");
        // HTML compares type values without regard to case, so "SUBMIT" must match below.
        std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (type == "hidden" || type == "checkbox" || type == "radio" || type == "file" || type == "image") return std::nullopt;
        const std::string value = attribute(node, "value");
        if (type == "submit" || type == "button" || type == "reset")
            return Block{value.empty() ? (type == "reset" ? "Reset" : "Submit") : value, Block::Kind::Button};
        // One star per byte of the value, at most 16: a value of 5 bytes shows 5 stars, one of 40
        // shows 16.
        if (type == "password" && !value.empty())
            return Block{std::string(value.size() > 16 ? 16 : value.size(), '*'), Block::Kind::Field};
        // Whatever type is left, including none at all or one not known here, counts as a text
        // field.
        return Block{value.empty() ? attribute(node, "placeholder") : value, Block::Kind::Field};
    }
    if (named(node, {"textarea"})) return Block{attribute(node, "placeholder"), Block::Kind::Field};
    return std::nullopt;
}

// Adds text to the last block, or to a new one after a control, so that page text never ends up in
// a button's label or a field. Line breaks and tabs become spaces here because collapsed folds
// spaces only.
void appendText(std::vector<Block>& blocks, std::string text, const std::string* link) {
    for (char& c : text)
        if (c == '\n' || c == '\t' || c == '\r') c = ' ';
    if (blocks.empty() || blocks.back().isControl()) blocks.emplace_back();
    // Spaces are left out of the count, so the blanks around a link do not turn its block into
    // mixed text: " <a>Home</a> " gives 4 link and 0 plain characters.
    const auto visible = std::size_t(std::count_if(text.begin(), text.end(), [](char c) { return c != ' '; }));
    (link ? blocks.back().linkChars : blocks.back().plainChars) += visible;
    // Later links in the same block keep their text but lose their address, as a block has one
    // target.
    if (link && visible > 0 && blocks.back().href.empty()) blocks.back().href = *link;
    blocks.back().text += text;
}

// Text in blocks: block elements and line breaks end one; scripts, styles and hidden spans add none.
// link: the address of the link the nodes are inside, if any.
void collect(const xmlNode* node, std::vector<Block>& blocks, int depth, const std::string* link = nullptr) {
    if (depth > kMaxDepth) return;
    for (const xmlNode* child = node; child; child = child->next) {
        if (child->type == XML_TEXT_NODE && child->content) {
            appendText(blocks, reinterpret_cast<const char*>(child->content), link);
            continue;
        }
        if (child->type != XML_ELEMENT_NODE) continue;
        // The whole subtree is skipped. The page title is therefore not part of the text, and
        // drawRect adds it itself.
        if (named(child, {"script", "style", "head", "title", "select"})) continue;
        if (xmlChar* style = xmlGetProp(child, reinterpret_cast<const xmlChar*>("style"))) {
            const bool hidden = std::strstr(reinterpret_cast<const char*>(style), "display: none") ||
                                std::strstr(reinterpret_cast<const char*>(style), "display:none");
            // The flag is worked out first because the text it is read from is released here.
            xmlFree(style);
            if (hidden) continue;
        }
        // A control stands for its whole element: its children are not walked, so the text inside
        // a textarea does not become page text.
        if (auto control = controlBlock(child)) {
            blocks.push_back(std::move(*control));
            continue;
        }
        if (named(child, {"button"})) {
            // The label is collected into a list of its own, so it neither joins the text before
            // the button nor leaves loose blocks after it. The pieces are joined with spaces,
            // which collapsed folds later: "Sign<br>in" gives "Sign", "" and "in", and ends up as
            // "Sign in".
            std::vector<Block> label;
            collect(child->children, label, depth + 1);
            std::string text;
            for (const auto& piece : label) text += piece.text + ' ';
            blocks.push_back({text, Block::Kind::Button});
            continue;
        }
        const bool block = named(child, {"p", "div", "h1", "h2", "h3", "h4", "h5", "h6", "li", "br", "tr", "body", "form"});
        const bool heading = named(child, {"h1", "h2", "h3", "h4", "h5", "h6"});
        // One block is opened before the children and another after them. Without the second, text
        // that follows a closing tag would run on in the element's block, and after a heading
        // would be drawn as heading.
        if (block) blocks.push_back({{}, heading ? Block::Kind::Heading : Block::Kind::Text});
        // Inside a link the outer address stays in force. An anchor without an address passes on
        // the link it got, so on its own its text counts as plain.
        const std::string href = !link && named(child, {"a"}) ? attribute(child, "href") : std::string();
        // The children get a pointer to this local string, which outlives the call; appendText
        // copies the address into the block.
        collect(child->children, blocks, depth + 1, href.empty() ? link : &href);
        if (block) blocks.push_back({});
    }
}

// Gathers addresses in document order exactly as the markup has them, unresolved and with
// duplicates. Unlike collect it does not leave out hidden elements.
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
    // The body is looked for among the root's direct children only, and its inline style is the
    // only place a colour is read from.
    for (const xmlNode* child = root ? root->children : nullptr; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE || !named(child, {"body"})) continue;
        xmlChar* style = xmlGetProp(child, reinterpret_cast<const xmlChar*>("style"));
        if (!style) return nullptr;
        const std::string text(reinterpret_cast<const char*>(style));
        xmlFree(style);
        const auto at = text.find("background");
        // Searching from the word "background" steps over colours set before it: in
        // "color:#111111;background:#222222" the second one is found.
        const auto hash = at == std::string::npos ? at : text.find('#', at);
        // Six digits must follow the '#'. A shorter form such as "#fff" gives no colour, either
        // here at the end of the text or below at the first character that is not a hex digit.
        if (hash == std::string::npos || hash + 7 > text.size()) return nullptr;
        unsigned rgb = 0;
        for (std::size_t i = hash + 1; i < hash + 7; ++i) {
            const char c = text[i];
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0) return nullptr;
            // Each digit shifts the earlier ones up by four bits, so "#1A2B3C" ends as 0x1A2B3C,
            // whose top byte 0x1A gives a red of 26/255.
            rgb = rgb * 16 + unsigned(digit);
        }
        return Color::colorWithRed(((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, 1);
    }
    return nullptr;
}

// Drops leading and trailing spaces and folds runs into one: "  a   b " becomes "a b". Only the
// space character counts, so other whitespace must have been replaced before.
std::string collapsed(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// The colours and shapes of a page drawn without its style sheet: ink that contrasts with the
// backdrop, links in the link colour, form controls as a browser's plain ones. On a page of its
// own colour, text that would not stand out from it is drawn in white or black instead.
struct WebPageInk {
    static constexpr double kControlHeight = 36;
    static constexpr double kLegibleContrast = 4.5;
    bool dark;
    ColorPtr page; // the page's own background, when it has one

    // Without a page colour the preferred one is returned as it is, since the inks already follow
    // the dark flag. With one, a colour that falls short of the contrast limit gives way to white
    // on dark and black on light.
    ColorPtr legible(ColorPtr preferred) const {
        if (!page || Backdrop::contrastRatio(*preferred, *page) >= kLegibleContrast) return preferred;
        return dark ? Color::whiteColor() : Color::blackColor();
    }

    ColorPtr ink(double onLight) const { return Color::colorWithWhite(Backdrop::inkWhite(dark, onLight), 1); }
    ColorPtr grey(double onDark, double onLight) const { return Color::colorWithWhite(dark ? onDark : onLight, 1); }
    // Set for one line cut off with an ellipsis, as labels and fields need it; drawText changes
    // both settings for wrapped text.
    static TextLayoutOptions options(double width, FontPtr font, ColorPtr color, TextAlignment alignment = TextAlignment::Left) {
        TextLayoutOptions options;
        options.width = width;
        options.font = std::move(font);
        options.color = std::move(color);
        options.alignment = alignment;
        options.numberOfLines = 1;
        options.lineBreakMode = LineBreakMode::ByTruncatingTail;
        return options;
    }
    static void path(cairo_t* cr, const Rect& r, double radius) {
        // Starting a new subpath keeps cairo from drawing a line from the last point to the first
        // arc. Each further arc is joined to the one before by a straight line, which makes the
        // sides of the box.
        cairo_new_sub_path(cr);
        cairo_arc(cr, r.maxX() - radius, r.y() + radius, radius, -M_PI / 2, 0);
        cairo_arc(cr, r.maxX() - radius, r.maxY() - radius, radius, 0, M_PI / 2);
        cairo_arc(cr, r.x() + radius, r.maxY() - radius, radius, M_PI / 2, M_PI);
        cairo_arc(cr, r.x() + radius, r.y() + radius, radius, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
    }
    static void fillAndStroke(cairo_t* cr, const Rect& r, const Color& fill, const Color& border) {
        // A line one unit wide lies half on each side of its path. With an edge at 10 the path
        // runs at 10.5 and the border covers 10 to 11, inside the rectangle, instead of blurring
        // over two pixels.
        const Rect inner{r.x() + 0.5, r.y() + 0.5, r.width() - 1, r.height() - 1};
        path(cr, inner, 4);
        const auto f = fill.rgba(), b = border.rgba();
        cairo_set_source_rgba(cr, f.red, f.green, f.blue, f.alpha);
        // The path must outlive the fill, because the stroke below uses it again.
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, b.red, b.green, b.blue, b.alpha);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    Size buttonSize(const std::string& label) const {
        const auto font = Font::boldSystemFontOfSize(15);
        // The label's width rounded up, plus 16 on each side: a label of 41.3 gives 42 + 32 = 74.
        // The font must be the one drawButton uses, or labels would be cut off or sit in too much
        // space.
        return {std::ceil(TextLayout::measure(AttributedString(label), options(0, font, nullptr)).size.width) + 32,
                kControlHeight};
    }
    void drawButton(cairo_t* cr, const Rect& r, const std::string& label) const {
        fillAndStroke(cr, r, *grey(0.25, 0.91), *grey(0.45, 0.46));
        drawCentred(cr, r, label, Font::boldSystemFontOfSize(15), grey(0.93, 0.1), TextAlignment::Center, 0);
    }
    void drawField(cairo_t* cr, const Rect& r, const std::string& shown) const {
        fillAndStroke(cr, r, *grey(0.16, 1), *grey(0.45, 0.46));
        drawCentred(cr, r, shown, Font::systemFontOfSize(15), grey(0.8, 0.25), TextAlignment::Left, 10);
    }
    static void drawCentred(cairo_t* cr, const Rect& r, const std::string& text, FontPtr font, ColorPtr color,
                            TextAlignment alignment, double padding) {
        if (text.empty()) return;
        const auto o = options(r.width() - 2 * padding, std::move(font), std::move(color), alignment);
        const AttributedString shown(text);
        // The text is measured with the same options it is drawn with, so the centring fits. The
        // offset is rounded down to a whole unit: a height of 17 in a box of 36 starts 9 below the
        // top, not 9.5.
        const double height = TextLayout::measure(shown, o).size.height;
        TextLayout::draw(cr, shown,
                         {r.x() + padding, r.y() + std::floor((r.height() - height) / 2), r.width() - 2 * padding, height}, o);
    }
    // Draws a block of text wrapped to the width; answers its height.
    double drawText(cairo_t* cr, const Rect& r, const std::string& text, bool heading, bool link) const {
        const ColorPtr linkColor =
            legible(dark ? Color::colorWithRed(0.54, 0.71, 0.97, 1) : Color::colorWithRed(0.1, 0.37, 0.71, 1));
        auto o = options(r.width(), heading ? Font::boldSystemFontOfSize(17) : Font::systemFontOfSize(14),
                         link ? linkColor : legible(ink(1.0 / 3)));
        o.numberOfLines = 0;
        o.lineBreakMode = LineBreakMode::ByWordWrapping;
        const AttributedString shown(text);
        // The height comes from the wrapped text and the rectangle's own height is not used;
        // drawRect passes 0 and moves on by the answer.
        const double height = TextLayout::measure(shown, o).size.height;
        TextLayout::draw(cr, shown, {r.x(), r.y(), r.width(), height}, o);
        if (link) {
            const auto c = linkColor->rgba();
            cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
            cairo_set_line_width(cr, 1);
            // The underline is as long as the text would be on one line, but no longer than the
            // block: 120 in a block of 300 gives 120, 500 gives 300. It runs under the last line
            // only.
            const double width =
                std::min(r.width(), std::ceil(TextLayout::measure(shown, options(0, o.font, nullptr)).size.width));
            cairo_move_to(cr, r.x(), r.y() + height - 1.5);
            cairo_line_to(cr, r.x() + width, r.y() + height - 1.5);
            cairo_stroke(cr);
        }
        return height;
    }
};

} // namespace

// One request under way, for the page or for one of its frames. loads_ and the queued callbacks
// share it, so a callback that arrives late can still read its flags after the view has dropped
// it.
struct WebView::Load {
    std::string url;
    std::string method;
    std::string body;
    // True for the page itself, false for a frame. Only the page's bytes are kept, and only its
    // end sets the title and schedules a refresh.
    bool main = false;
    bool markup = false;
    // Set once, when the load finishes, fails or is replaced. Whatever arrives afterwards tests it
    // and returns, so the delegate hears of at most one end.
    bool ended = false;
    // Set by stopLoading while the failure is still queued: the load stays in loads_ but no longer
    // counts as loading.
    bool stopping = false;
    // Stays null for files, blank pages and given markup, and until the load begins, so it is
    // tested before each cancel.
    std::shared_ptr<URLConnection> connection;
};

namespace {

bool webViewHasScheme(const std::string& url, const char* scheme) {
    const std::size_t n = std::strlen(scheme);
    return url.size() > n && url[n] == ':' &&
           xmlStrncasecmp(reinterpret_cast<const xmlChar*>(url.c_str()), reinterpret_cast<const xmlChar*>(scheme), int(n)) == 0;
}

// The file a "file:" address names, percent escapes decoded; none for another host.
std::optional<std::string> webViewFilePath(const std::string& url) {
    // Skips "file:", five characters, so the caller must have checked the scheme.
    std::string rest = url.substr(5);
    if (rest.rfind("//", 0) == 0) {
        const auto slash = rest.find('/', 2);
        const std::string host = rest.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
        if (!host.empty() && host != "localhost") return std::nullopt;
        rest = slash == std::string::npos ? "/" : rest.substr(slash);
    }
    // The query and fragment are cut off before decoding, so an escaped "%3F" or "%23" stays part
    // of the file name: "/a%23b.html?x=1" names "/a#b.html".
    rest = rest.substr(0, rest.find_first_of("?#"));
    char* decoded = xmlURIUnescapeString(rest.c_str(), int(rest.size()), nullptr);
    if (!decoded) return std::nullopt;
    std::string path(decoded);
    xmlFree(decoded);
    return path;
}

} // namespace

WebView::WebView(const Rect& frame) : View(frame) {}

// The connections are stopped with the view. Their handlers hold it only weakly, so a call that
// still comes through finds no view and does nothing.
WebView::~WebView() {
    for (auto& load : loads_)
        if (load->connection) load->connection->cancel();
}

// Without a delegate everything may load. Callers about to replace the page ask before they change
// any state, so a refusal leaves the page and the history as they were.
bool WebView::mayStart(const WebViewRequest& request, WebViewNavigationType type) {
    auto d = delegate();
    return !d || d->webViewShouldStartLoad(*this, request, type);
}

void WebView::loadRequest(const std::string& url) {
    sequence_.checkCalledOnValidSequence();
    if (!mayStart({url}, WebViewNavigationType::Other)) return;
    navigate({url}, true);
}

// Replaces the page without asking the delegate, so callers go through mayStart first. With
// remember false the history list stays as it is; reload, goBack and goForward rely on that.
void WebView::navigate(const WebViewRequest& request, bool remember) {
    const std::string& url = request.url;
    cancelLoads();
    // Work queued for the old page carries the old number and drops itself when it finds another
    // one here.
    ++generation_;
    currentURL_ = url;
    request_ = request;
    baseURL_ = url;
    html_.clear();
    title_.clear();
    frames_.clear();
    reader_ = std::make_unique<WebDocumentReader>(url);
    // An address equal to the current entry is not added again, so following a link to the same
    // page leaves one entry.
    if (remember && !(backIndex_ < backList_.size() && backList_[backIndex_] == url)) {
        // Entries ahead of the current one are dropped: in A, B, C at index 0, going to D leaves
        // A, D at index 1. The list must not be empty here, or the resize would create a blank
        // entry.
        if (!backList_.empty()) backList_.resize(backIndex_ + 1);
        backList_.push_back(url);
        backIndex_ = backList_.size() - 1;
    }
    startLoad(request, true);
    setNeedsDisplay();
}

// Shows markup the caller already has. The delegate is not asked and no history entry is made, but
// it does get the start and finish callbacks, on a later pass of the main queue.
void WebView::loadHTMLString(const std::string& html, const std::optional<std::string>& baseURL) {
    sequence_.checkCalledOnValidSequence();
    cancelLoads();
    ++generation_;
    // The same limit receive keeps for pages that arrive in pieces.
    html_ = html.substr(0, kMaxHTMLBytes);
    baseURL_ = baseURL;
    request_ = {baseURL.value_or("about:blank")};
    title_.clear();
    frames_.clear();
    reader_ = std::make_unique<WebDocumentReader>(baseURL);
    startMarkup(generation_);
    setNeedsDisplay();
}

// The view's own loads begin on the next pass of the main queue, as the caller expects callbacks
// after its call returns; frames begin at once, inside the page's load.
void WebView::startLoad(const WebViewRequest& sent, bool main) {
    auto load = std::make_shared<Load>();
    load->url = sent.url;
    load->method = sent.method;
    load->body = sent.body;
    load->main = main;
    loads_.push_back(load);
    // The queued block and the handlers hold the view weakly, so a slow load does not keep a
    // discarded view alive.
    std::weak_ptr<View> weak = weak_from_this();
    auto begin = [weak, load] {
        auto view = std::static_pointer_cast<WebView>(weak.lock());
        // The load may have been replaced between queueing and this moment; then not even its
        // start is reported.
        if (!view || load->ended) return;
        if (auto d = view->delegate()) d->webViewDidStartLoad(*view);
        // The delegate may have started another page from within the callback, which ends this
        // load, so the flag is read again.
        if (load->ended) return;
        const std::string& address = load->url;
        // A blank page has nothing to fetch but still reports its end like any other.
        if (address.empty() || address == "about:blank") return view->finishLoad(load);
        if (webViewHasScheme(address, "file")) {
            auto path = webViewFilePath(address);
            std::ifstream in(path.value_or(""), std::ios::binary);
            if (!path || !in) return view->failLoad(load, URLError::make(-1100, address));
            std::string bytes(kMaxHTMLBytes, '\0');
            in.read(bytes.data(), std::streamsize(bytes.size()));
            // The buffer is as large as the limit; gcount gives the number of bytes really read,
            // and the rest is cut off.
            bytes.resize(std::size_t(in.gcount()));
            view->receive(load, bytes);
            return view->finishLoad(load);
        }
        // Addresses with any other scheme, or with none, fail here as unsupported.
        if (!webViewHasScheme(address, "http") && !webViewHasScheme(address, "https"))
            return view->failLoad(load, URLError::make(URLError::UnsupportedURL, address));
        URLRequest request(address);
        request.setTimeoutInterval(kLoadTimeout);
        // Only POST needs this: for GET, WebForm::submission has already put the fields into the
        // address.
        if (load->method == "POST") {
            request.setHTTPMethod("POST");
            request.setValueForHTTPHeaderField("application/x-www-form-urlencoded", "Content-Type");
            request.setHTTPBody(Data(load->body.begin(), load->body.end()));
        }
        URLConnection::Handlers handlers;
        handlers.didReceiveData = [weak, load](URLConnection&, const Data& data) {
            if (auto v = std::static_pointer_cast<WebView>(weak.lock()))
                v->receive(load, std::string(reinterpret_cast<const char*>(data.data()), data.size()));
        };
        handlers.didFinishLoading = [weak, load](URLConnection&) {
            if (auto v = std::static_pointer_cast<WebView>(weak.lock())) v->finishLoad(load);
        };
        handlers.didFailWithError = [weak, load](URLConnection&, const Error& error) {
            if (auto v = std::static_pointer_cast<WebView>(weak.lock())) v->failLoad(load, error);
        };
        load->connection = URLConnection::start(std::move(request), std::move(handlers));
        // With no connection the load is ended here, so that it does not stay in loads_ and keep
        // isLoading true.
        if (!load->connection) view->failLoad(load, URLError::make(URLError::BadURL, address));
    };
    if (main)
        DispatchQueue::main()->async(begin);
    else
        begin();
}

// Feeds html_ to the reader in one piece on a later pass of the main queue. It reads html_ at that
// time, not at the call, so the generation must still match, or another page's markup would go in.
void WebView::startMarkup(std::uint64_t generation) {
    auto load = std::make_shared<Load>();
    load->url = baseURL_.value_or("about:blank");
    load->main = load->markup = true;
    loads_.push_back(load);
    std::weak_ptr<View> weak = weak_from_this();
    DispatchQueue::main()->async([weak, load, generation] {
        auto view = std::static_pointer_cast<WebView>(weak.lock());
        if (!view || load->ended || view->generation_ != generation) return;
        if (auto d = view->delegate()) d->webViewDidStartLoad(*view);
        if (load->ended) return;
        if (view->reader_) view->reader_->feed(view->html_);
        view->readFrames();
        view->finishLoad(load);
    });
}

void WebView::receive(const std::shared_ptr<Load>& load, const std::string& bytes) {
    // What a frame sends is dropped: frames are loaded and reported to the delegate, but their
    // content is not shown.
    if (load->ended || !load->main) return;
    // The inner min keeps the subtraction from wrapping around. With 10 bytes of room and 25
    // arriving, 10 are kept and the page is finished; with no room the kept part is empty.
    const std::size_t room = kMaxHTMLBytes - std::min(kMaxHTMLBytes, html_.size());
    const std::string kept = bytes.substr(0, room);
    html_ += kept;
    // The reader gets exactly what html_ gets, so its title, links and frames match the markup
    // that is drawn.
    if (reader_) reader_->feed(kept);
    readFrames();
    setNeedsDisplay();
    // A page beyond the limit ends where the limit cuts it.
    if (kept.size() < bytes.size() && !load->ended) finishLoad(load);
}

void WebView::readFrames() {
    if (!reader_) return;
    // takeFrames hands out each frame once, so calling this after every piece of the page starts
    // none twice.
    for (const auto& frame : reader_->takeFrames()) {
        // A frame the delegate refuses is still listed; it is just not loaded.
        frames_.push_back(frame);
        if (mayStart({frame}, WebViewNavigationType::Other)) startLoad({frame}, false);
    }
}

void WebView::finishLoad(const std::shared_ptr<Load>& load) {
    if (load->ended) return;
    if (load->main && reader_) {
        // The order matters: finishing lets the parser work off what it held back, which may bring
        // more frames and the rest of the title, so both are read only afterwards.
        reader_->finish();
        readFrames();
        title_ = reader_->title();
    }
    // Set before the connection is cancelled and the delegate called, so that a call coming back
    // in from either returns at the top.
    load->ended = true;
    // Needed when the page was cut at the limit, as its connection may still be sending.
    if (load->connection) load->connection->cancel();
    std::erase(loads_, load);
    if (load->main) scheduleRefresh();
    setNeedsDisplay();
    // Comes last because the delegate may start a new page from here, and nothing after it should
    // touch that page's state.
    if (auto d = delegate()) d->webViewDidFinishLoad(*this);
}

// Ends a load without a new title or a refresh. The markup that had arrived stays in html_ and is
// still drawn.
void WebView::failLoad(const std::shared_ptr<Load>& load, const Error& error) {
    if (load->ended) return;
    load->ended = true;
    if (load->connection) load->connection->cancel();
    std::erase(loads_, load);
    if (auto d = delegate()) d->webViewDidFailLoadWithError(*this, error);
}

void WebView::stopLoading() {
    sequence_.checkCalledOnValidSequence();
    std::weak_ptr<View> weak = weak_from_this();
    for (const auto& load : loads_) {
        // A second call before the failures are delivered must not queue them again.
        if (load->stopping) continue;
        load->stopping = true;
        if (load->connection) load->connection->cancel();
        // The failure is reported on a later pass, so loads_ does not change under this loop and
        // the delegate is not called from inside stopLoading. If a new page replaces the load
        // before then, failLoad finds it ended and stays silent.
        DispatchQueue::main()->async([weak, load] {
            if (auto view = std::static_pointer_cast<WebView>(weak.lock()))
                view->failLoad(load, URLError::make(URLError::Cancelled, load->url));
        });
    }
}

bool WebView::isLoading() const {
    return std::any_of(loads_.begin(), loads_.end(), [](const auto& load) { return !load->stopping; });
}

// A new page replaces the loads of the old one without a word about them.
void WebView::cancelLoads() {
    for (const auto& load : loads_) {
        // Marked before the cancel, so a callback that the cancel might set off is already
        // ignored.
        load->ended = true;
        if (load->connection) load->connection->cancel();
    }
    loads_.clear();
}

// Called when the page itself has finished. A refresh without an address does nothing.
void WebView::scheduleRefresh() {
    if (!reader_ || !reader_->refresh() || reader_->refresh()->url.empty()) return;
    constexpr double kLongestRefreshDelay = 3600;
    // Copied, because the reader is replaced when another page starts.
    const auto refresh = *reader_->refresh();
    std::weak_ptr<View> weak = weak_from_this();
    const auto generation = generation_;
    // The delay is capped at an hour: 5 stays 5, 7200 becomes 3600. The timer is not cancelled
    // when the page changes; the generation test makes it lapse.
    DispatchQueue::main()->after(std::min(refresh.delay, kLongestRefreshDelay), [weak, generation, refresh] {
        auto view = std::static_pointer_cast<WebView>(weak.lock());
        if (!view || view->generation_ != generation) return;
        if (!view->mayStart({refresh.url}, WebViewNavigationType::Other)) return;
        // A page that refreshes itself adds no history entry; one that sends the view elsewhere
        // does.
        view->navigate({refresh.url}, refresh.url != view->currentURL_);
    });
}

void WebView::reload() {
    sequence_.checkCalledOnValidSequence();
    if (currentURL_) {
        // A page sent as a form is sent again, with its body.
        const WebViewRequest again = request_.url == *currentURL_ ? request_ : WebViewRequest{*currentURL_};
        // The request is a copy, as navigate overwrites request_ with it.
        if (mayStart(again, WebViewNavigationType::Reload)) navigate(again, false);
    } else if (!html_.empty()) {
        loadHTMLString(std::string(html_), baseURL_);
    }
}

void WebView::goBack() {
    sequence_.checkCalledOnValidSequence();
    if (!canGoBack()) return;
    const std::string url = backList_[backIndex_ - 1];
    // Asked before the index moves, so a refusal leaves the position in the history unchanged.
    if (!mayStart({url}, WebViewNavigationType::BackForward)) return;
    --backIndex_;
    // The history holds addresses only, so a page first reached by POST is fetched with GET when
    // the user returns to it.
    navigate({url}, false);
}

void WebView::goForward() {
    sequence_.checkCalledOnValidSequence();
    if (!canGoForward()) return;
    const std::string url = backList_[backIndex_ + 1];
    if (!mayStart({url}, WebViewNavigationType::BackForward)) return;
    // The index is moved first and navigate told not to remember, so the entries on both sides of
    // the new position survive.
    ++backIndex_;
    navigate({url}, false);
}

// Runs no script. The text is recorded, and only "document.title", with spaces or semicolons
// around it trimmed, gets an answer; everything else yields an empty string.
std::string WebView::stringByEvaluatingJavaScriptFromString(const std::string& script) {
    scripts_.push_back(script);
    std::string trimmed = script;
    while (!trimmed.empty() && (trimmed.back() == ';' || trimmed.back() == ' ')) trimmed.pop_back();
    while (!trimmed.empty() && trimmed.front() == ' ') trimmed.erase(0, 1);
    return trimmed == "document.title" ? title_ : std::string();
}

std::vector<std::string> WebView::linkURLs() const {
    std::vector<std::string> links;
    if (auto doc = parseHTMLDocument(html_)) collectLinks(xmlDocGetRootElement(doc.get()), links, 0);
    return links;
}

// The page's text in document order, button labels included. Fields are left out, and so is the
// title, which collect skips.
std::vector<std::string> WebView::textBlocks() const {
    std::vector<std::string> out;
    auto doc = parseHTMLDocument(html_);
    if (!doc) return out;
    std::vector<Block> blocks;
    collect(xmlDocGetRootElement(doc.get()), blocks, 0);
    for (const auto& block : blocks)
        if (auto text = collapsed(block.text); !text.empty() && block.kind != Block::Kind::Field) out.push_back(text);
    return out;
}

// True means that the load was started, not that it succeeded.
bool WebView::followLink(const std::string& url, WebViewNavigationType type) {
    sequence_.checkCalledOnValidSequence();
    if (!mayStart({url}, type)) return false;
    navigate({url}, true);
    return true;
}

bool WebView::clickLink(const std::string& href) {
    // A relative address is resolved against the base of the markup shown, and against the current
    // address only when there is no base.
    return followLink(WebDocumentReader::resolve(href, baseURL_ ? baseURL_ : currentURL_));
}

std::vector<WebForm> WebView::forms() const { return WebForm::formsInHTML(html_, baseURL_ ? baseURL_ : currentURL_); }

bool WebView::submitForm(std::size_t index, const std::optional<std::string>& submitter) {
    sequence_.checkCalledOnValidSequence();
    // The index counts the forms of html_ as it stands now, so one obtained before more of the
    // page arrived still fits, as later forms are added behind.
    const auto all = forms();
    if (index >= all.size()) return false;
    const auto request = all[index].submission(submitter);
    if (request.url.empty() || !mayStart(request, WebViewNavigationType::FormSubmitted)) return false;
    navigate(request, true);
    return true;
}

// Gives nothing when the page has no such element, but an empty string when the element is there
// without text.
std::optional<std::string> WebView::textOfElement(const std::string& tagName, std::size_t index) const {
    auto doc = parseHTMLDocument(html_);
    if (!doc) return std::nullopt;
    const xmlNode* found = nullptr;
    std::size_t seen = 0;
    std::function<void(const xmlNode*, int)> find = [&](const xmlNode* node, int depth) {
        if (depth > kMaxDepth) return;
        for (const xmlNode* child = node; child && !found; child = child->next) {
            if (child->type != XML_ELEMENT_NODE) continue;
            // The counter moves only when the name matches, as && stops before it otherwise. For
            // index 1 the first match compares 0 and raises the counter, and the second compares 1
            // and is taken. Matches nested in other matches count too, in document order.
            if (xmlStrcasecmp(child->name, reinterpret_cast<const xmlChar*>(tagName.c_str())) == 0 && seen++ == index) {
                found = child;
                return;
            }
            find(child->children, depth + 1);
        }
    };
    find(xmlDocGetRootElement(doc.get()), 0);
    if (!found) return std::nullopt;
    std::vector<Block> blocks;
    // Starts at the children, so the element's own name is not tested against the ones collect
    // skips; that is how the text of "title" can be read.
    collect(found->children, blocks, 0);
    std::string text;
    for (const auto& block : blocks) {
        const auto piece = collapsed(block.text);
        if (piece.empty()) continue;
        if (!text.empty()) text += '\n';
        text += piece;
    }
    return text;
}

void WebView::drawRect(cairo_t* cr, const Rect&) {
    auto doc = parseHTMLDocument(html_);
    if (!doc) return;
    const ColorPtr background = bodyBackground(doc.get());
    // The text contrasts with the page's own background, else with what the view stands on.
    const bool dark = background ? Backdrop::isDark(*background) : Backdrop::isDarkBehind(*this);
    // Without a colour of its own the page paints no background, and what lies behind the view
    // shows through.
    if (background) {
        const auto c = background->rgba();
        cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
        cairo_rectangle(cr, 0, 0, bounds().width(), bounds().height());
        cairo_fill(cr);
    }
    // The rectangles are rebuilt with each drawing, so a tap is matched against what is on screen.
    drawnButtons_.clear();
    drawnLinks_.clear();
    std::vector<Block> blocks;
    if (!title_.empty()) blocks.push_back({title_, Block::Kind::Heading});
    collect(xmlDocGetRootElement(doc.get()), blocks, 0);
    const WebPageInk ink{dark, background};
    const double inset = 8;
    const double width = bounds().width() - 2 * inset;
    // y is the top of the current row, x the place for the next button in it and rowHeight its
    // tallest button. x beyond the inset means that a row of buttons is still open.
    double y = inset, x = inset, rowHeight = 0;
    for (const auto& block : blocks) {
        const std::string text = collapsed(block.text);
        // Blocks are laid out from the top, so the rest lies below the view; it is neither drawn
        // nor open to taps.
        if (y >= bounds().height()) break;
        if (block.kind == Block::Kind::Button) {
            // Buttons side by side while they fit, as a browser sets inline controls.
            const Size size = ink.buttonSize(text);
            // The first button of a row stays even if it is too wide, and is narrowed below. With
            // a width of 300 and inset 8, a button of 180 moves x to 196; one of 120 would end at
            // 316, past 308, and starts a new row.
            if (x > inset && x + size.width > inset + width) {
                y += rowHeight + 8;
                x = inset;
                rowHeight = 0;
            }
            const Rect frame{x, y, std::min(size.width, width), size.height};
            ink.drawButton(cr, frame, text);
            drawnButtons_.emplace_back(frame, text);
            x += size.width + 8;
            rowHeight = std::max(rowHeight, size.height);
            continue;
        }
        // Blank text between controls keeps them on their row.
        if (text.empty() && block.kind != Block::Kind::Field) continue;
        // Closes a row of buttons before anything that takes the full width, or it would be drawn
        // over them.
        if (x > inset) {
            y += rowHeight + 8;
            x = inset;
            rowHeight = 0;
        }
        if (block.kind == Block::Kind::Field) {
            ink.drawField(cr, {inset, y, width, WebPageInk::kControlHeight}, text);
            y += WebPageInk::kControlHeight + 8;
            continue;
        }
        const double height = ink.drawText(cr, {inset, y, width, 0}, text, block.isHeading(), block.isLink());
        // The whole block answers the tap, not just the words of the link.
        if (!block.href.empty()) drawnLinks_.emplace_back(Rect{inset, y, width, height}, block.href);
        y += height + 6;
    }
}

void WebView::touchesEnded(const std::vector<Touch>& touches) {
    if (touches.empty()) return View::touchesEnded(touches);
    // Only the first touch counts when several fingers lift at once.
    const Point point = touches.front().locationInView(*this);
    // Buttons are tried before links, and a touch on neither goes on to the base class.
    const auto hit = std::find_if(drawnButtons_.begin(), drawnButtons_.end(),
                                  [&](const auto& button) { return button.first.contains(point); });
    if (hit == drawnButtons_.end()) {
        const auto link =
            std::find_if(drawnLinks_.begin(), drawnLinks_.end(), [&](const auto& drawn) { return drawn.first.contains(point); });
        if (link == drawnLinks_.end()) return View::touchesEnded(touches);
        (void)clickLink(link->second); // the delegate decides; a refused link is its to report
        return;
    }
    // The button is the form's submitter of that label; a form's one unnamed button sends it bare.
    const std::string label = hit->second;
    const auto all = forms();
    for (std::size_t i = 0; i < all.size(); ++i)
        for (const auto& [name, value] : all[i].submitters)
            if (collapsed(value) == label) {
                // Forms are tried in document order, so of two buttons with the same label the one
                // in the earlier form is sent. submitForm parses the same html_ again, so the
                // index still fits.
                submitForm(i, name);
                return;
            }
    if (all.size() == 1) submitForm(0);
}

} // namespace platform
