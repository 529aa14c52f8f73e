#pragma once

#include "Classes/Model/VQDPeravoLyricsAligner.h"

// Aligned lyrics timed by the active player: while the player plays this aligner's own track,
// the time reported is the player's position. Aligned as soon as the track carries aligned
// lyrics; it runs only then. Made with VQDPeravoLyricsAligner::create<VQDPlayerLyricsAligner>.
// Main thread only.
class VQDPlayerLyricsAligner : public VQDPeravoLyricsAligner {
public:
    explicit VQDPlayerLyricsAligner(const std::shared_ptr<VQDMediaContainer>& container);

    void run() override;
    void stop() override;
    void updateAlignmentState() override;
    // 0 unless the now-playing item is this track (two absent identifiers count as the same).
    double alignmentTime() override;
};
