/*
 * Turns XML text into a VQDDataDocument with libxml2, so that tests can write replies as plain
 * strings.
 */
#pragma once

#include "Classes/net/VQDDataDocument.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <string>

// A reply document as the fetcher builds it, from XML text.
inline std::shared_ptr<VQDDataElement> replyElement(xmlNode* node) {
    platform::Dictionary attributes;
    for (xmlAttr* a = node->properties; a; a = a->next) {
        // May be null for an attribute without content, which is then stored as an empty string.
        // The caller owns the result, hence the xmlFree.
        xmlChar* value = xmlNodeListGetString(node->doc, a->children, 1);
        attributes[reinterpret_cast<const char*>(a->name)] = platform::Value(value ? reinterpret_cast<const char*>(value) : "");
        xmlFree(value);
    }
    // An element without attributes gets no dictionary at all, not an empty one.
    auto element = VQDDataElement::dataElementWithName(reinterpret_cast<const char*>(node->name),
                                                       attributes.empty() ? std::nullopt : std::optional(attributes));
    // Child elements keep their document order; text between them is dropped.
    for (xmlNode* child = node->children; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE) element->addElement(replyElement(child));
    return element;
}

inline std::shared_ptr<VQDDataDocument> replyDocument(const std::string& xml) {
    // Text that does not parse gives a null document.
    xmlDoc* doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, XML_PARSE_NONET);
    if (!doc) return nullptr;
    auto document = VQDDataDocument::documentWithRootElement(replyElement(xmlDocGetRootElement(doc)));
    xmlFreeDoc(doc);
    return document;
}
