#pragma once

#include <cstdint>

class VQDPeravoLyricsAligner;

// A listener of a lyrics aligner: the lyrics view and the compact player controls.
class VQDPeravoLyricsAlignerDelegate {
public:
    virtual ~VQDPeravoLyricsAlignerDelegate() = default;
    virtual void lyricsAlignerStateDidChange(VQDPeravoLyricsAligner& aligner, bool isRunning) = 0;
    virtual void lyricsAlignerLookupStateDidChange(VQDPeravoLyricsAligner& aligner, std::int32_t lookupState) = 0;
    virtual void lyricsAlignerAlignmentStateDidChange(VQDPeravoLyricsAligner& aligner, std::int64_t alignmentState) = 0;
    virtual void lyricsAlignerAlignmentTimeDidChange(VQDPeravoLyricsAligner& aligner, double seconds) = 0;
};
