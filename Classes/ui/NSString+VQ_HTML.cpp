/*
 * Turns simple inline markup into attributed text by running it through libxml2's SAX parser. The
 * callbacks share one Conversion: an opening tag pushes its attributes, a closing tag pops them,
 * and each text run is appended with everything on the stack merged. The result is used only if
 * the whole parse succeeds; otherwise the input comes back unstyled.
 */
#include "Classes/ui/NSString+VQ_HTML.h"

#include "Classes/ui/UIColor+VQF.h"
#include "library/VQFoundation/VQFStack.h"
#include "platform/foundation/XMLParser.h"

#include <libxml/parser.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

using platform::AttributedString;
using platform::FontPtr;
using platform::TextAttributes;

namespace {

// The state of one conversion.
struct Conversion {
    AttributedString working;
    FontPtr baseFont;
    VQFStack<TextAttributes> stack;
    // Borrowed from the owner in the converting function; startElement needs it to stop the parse.
    xmlParserCtxtPtr parser = nullptr;
    std::size_t depth = 0; // open elements, the wrapper's included
};

std::string xmlText(const xmlChar* text, int length = -1) {
    if (!text) return {};
    const char* chars = reinterpret_cast<const char*>(text);
    return length < 0 ? std::string(chars) : std::string(chars, std::size_t(length));
}

// The value of an attribute from libxml2's SAX2 list (localname, prefix, URI, value, end).
std::string attributeValue(int count, const xmlChar** attributes, const char* name) {
    // Each attribute takes five pointers, and its value is not null-terminated: the length is the
    // end pointer minus the start pointer.
    for (int i = 0; i < count; ++i) {
        const xmlChar** a = attributes + i * 5;
        if (xmlText(a[0]) == name) return std::string(reinterpret_cast<const char*>(a[3]), std::size_t(a[4] - a[3]));
    }
    return {};
}

// Every font derives from the base font, not from an enclosing tag's. Superscript and underline
// need no font, so they are tested before the check for a missing base.
TextAttributes attributesFor(const std::string& name, int count, const xmlChar** attributes, const FontPtr& base) {
    TextAttributes d;
    if (name == "sup")
        d.superscript = 1;
    else if (name == "u")
        d.underlineStyle = 1;
    else if (!base)
        return d;
    else if (name == "big")
        d.font = base->fontWithSize(base->pointSize() * 1.2);
    else if (name == "small")
        d.font = base->fontWithSize(base->pointSize() * (2.0 / 3.0));
    else if (name == "b")
        d.font = base->fontWithSymbolicTraits(platform::Font::Bold);
    else if (name == "font") {
        std::string color = attributeValue(count, attributes, "color");
        if (!color.empty()) d.foregroundColor = vqf_colorFromHexString(color);
        std::string size = attributeValue(count, attributes, "size");
        // Without a size attribute the base size loses its fraction, so 14.5 becomes 14.
        double points = size.empty() ? std::trunc(base->pointSize()) : double(std::atoi(size.c_str()));
        std::string face = base->fontName();
        // Swaps the style after the first hyphen: "HelveticaNeue-Bold" becomes
        // "HelveticaNeue-Medium". A name with no hyphen just gains the suffix.
        if (attributeValue(count, attributes, "weight") == "medium") face = face.substr(0, face.find('-')) + "-Medium";
        // A face or size the platform has no font for leaves the font out; the colour stays.
        d.font = platform::Font::fontWithName(face, points);
    }
    return d;
}

void startElement(void* context, const xmlChar* localname, const xmlChar*, const xmlChar*, int, const xmlChar**,
                  int attributeCount, int, const xmlChar** attributes) {
    auto* conversion = static_cast<Conversion*>(context);
    // Each text run merges every open tag: deeper nesting than any document needs stops the parse.
    if (++conversion->depth > platform::XMLParser::MaxDepth) return xmlStopParser(conversion->parser);
    std::string name = xmlText(localname);
    TextAttributes d = attributesFor(name, attributeCount, attributes, conversion->baseFont);
    // Pushed even when the attributes are empty, as for "b" without a base font, because
    // endElement pops by the same name test. The two tests must stay alike or the stack loses its
    // balance. Unknown tags push nothing, but their text is kept.
    if (supportedTags().count(name)) conversion->stack.pushObject(std::move(d));
}

void endElement(void* context, const xmlChar* localname, const xmlChar*, const xmlChar*) {
    auto* conversion = static_cast<Conversion*>(context);
    --conversion->depth;
    if (supportedTags().count(xmlText(localname))) conversion->stack.popObject();
}

void characters(void* context, const xmlChar* text, int length) {
    auto* conversion = static_cast<Conversion*>(context);
    TextAttributes merged;
    for (const TextAttributes& d : conversion->stack.completeStack()) merged.merge(d); // innermost wins
    // The parser may deliver one stretch of text in several calls, so each is appended to what is
    // already there.
    conversion->working.append(xmlText(text, length), merged);
}

void ignoreError(void*, const char*, ...) {}

AttributedString plain(const std::string& text, const FontPtr& baseFont) {
    TextAttributes base;
    base.font = baseFont;
    return AttributedString(text, base);
}

} // namespace

const std::set<std::string>& supportedTags() {
    static const std::set<std::string> tags = {"b", "u", "sup", "big", "small", "font"};
    return tags;
}

AttributedString vq_attributedStringFromSimpleHTMLWithBaseFont(const std::string& text, const FontPtr& baseFont) {
    // Text without a tag is never parsed, so an entity in it stays as written.
    if (text.find('<') == std::string::npos) return plain(text, baseFont);
    if (text.size() > 64 * 1024 * 1024) return plain(text, baseFont); // beyond what the parser takes in one chunk

    // The wrapper supplies the single root element XML demands, so the text may start with plain
    // words or hold several tags side by side.
    const std::string document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xml>" + text + "</xml>";
    Conversion conversion;
    conversion.baseFont = baseFont;

    xmlSAXHandler handler;
    std::memset(&handler, 0, sizeof handler);
    // Without this mark libxml2 ignores the namespace-aware element callbacks set below.
    handler.initialized = XML_SAX2_MAGIC;
    handler.startElementNs = startElement;
    handler.endElementNs = endElement;
    handler.characters = characters;
    handler.warning = ignoreError;
    handler.error = ignoreError;
    handler.fatalError = ignoreError;

    std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> parser(
        xmlCreatePushParserCtxt(&handler, &conversion, nullptr, 0, nullptr), xmlFreeParserCtxt);
    if (!parser) return plain(text, baseFont);
    // Must be set before parsing starts, as startElement may stop the parser through it.
    conversion.parser = parser.get();
    // No network, no external entities, no entity substitution.
    xmlCtxtUseOptions(parser.get(), XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR);
    int status = xmlParseChunk(parser.get(), document.data(), int(document.size()), 1);
    // Drops whatever was converted before the error, so a caller never gets half a text.
    if (status != 0 || !parser->wellFormed) return plain(text, baseFont);
    return conversion.working;
}
