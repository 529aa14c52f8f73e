#pragma once

#include "VQQuillo/VQFileStreamer.h"

class VQChunkParser;

// The three events of each answer object, and a framing failure.
class VQ_EXPORT VQChunkParserDelegate {
public:
    virtual ~VQChunkParserDelegate() = default;
    virtual void chunkParserDidStartChunk(VQChunkParser* parser, VQResponseDataFormat format) = 0;
    virtual void chunkParserDidParseData(VQChunkParser* parser, const platform::Data& data, VQResponseDataFormat format) = 0;
    virtual void chunkParserDidEndChunk(VQChunkParser* parser, VQResponseDataFormat format) = 0;
    virtual void chunkParserDidFail(VQChunkParser* parser) = 0;
};
