/*
 * Feeds a document to libxml2's push parser piece by piece with do-nothing callbacks, leaving only
 * the parser's own cost to measure.
 */
#pragma once

#include "platform/foundation/Value.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <algorithm>
#include <cstring>

// The floor the XML benchmarks compare with: libxml2's SAX2 push parser, with callbacks that do
// nothing, over the whole document in pieces of `chunkSize` bytes.
inline void parseWithEmptyCallbacks(const platform::Data& xml, std::size_t chunkSize) {
    // Built on the first call only, so library initialisation does not recur in later timings.
    static const xmlSAXHandler sax = [] {
        xmlInitParser();
        xmlSAXHandler handler;
        std::memset(&handler, 0, sizeof handler);
        // Without this mark libxml2 ignores the namespace-aware element callbacks below.
        handler.initialized = XML_SAX2_MAGIC;
        handler.startElementNs = [](void*, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**, int, int,
                                    const xmlChar**) {};
        handler.endElementNs = [](void*, const xmlChar*, const xmlChar*, const xmlChar*) {};
        handler.characters = [](void*, const xmlChar*, int) {};
        return handler;
    }();
    xmlParserCtxtPtr context = xmlCreatePushParserCtxt(const_cast<xmlSAXHandler*>(&sax), nullptr, nullptr, 0, nullptr);
    xmlCtxtUseOptions(context, XML_PARSE_NONET);
    for (std::size_t offset = 0; offset < xml.size(); offset += chunkSize) {
        const std::size_t length = std::min(chunkSize, xml.size() - offset);
        // The last piece carries the terminate flag: 150000 bytes in pieces of 65536 go as 65536,
        // 65536 and 18928, and only the third ends at the full size.
        xmlParseChunk(context, reinterpret_cast<const char*>(xml.data() + offset), static_cast<int>(length),
                      offset + length == xml.size());
    }
    benchmark::DoNotOptimize(context->wellFormed);
    xmlFreeParserCtxt(context);
}
