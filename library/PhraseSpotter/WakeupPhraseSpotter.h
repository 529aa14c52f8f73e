#pragma once

#include "library/PhraseSpotter/DbnAcousticScores.h"
#include "library/PhraseSpotter/DbnAmAsSource.h"
#include "library/PhraseSpotter/DbnAmBase.h"
#include "library/PhraseSpotter/PosteriorHandler.h"

#include <cstdint>
#include <memory>
#include <vector>

// Answers, block by block, whether the wake phrase was just spoken. Used from one thread at a
// time (the audio event detector's queue).
class WakeupPhraseSpotter {
public:
    // At most this many samples go through the scorer in one pass (54 s at 16 kHz), which keeps
    // the scored rows of a pass well inside the score set.
    static constexpr unsigned MAX_PASS_SAMPLES = 864000;

    // A null model uses the compiled-in one, owned by the spotter.
    explicit WakeupPhraseSpotter(DbnAmBase* model = nullptr);
    ~WakeupPhraseSpotter();

    // Starts afresh: a new scorer and a new handler over the same model.
    void restart();

    int processShort(const std::int16_t* samples, unsigned count);
    int processShort_block(const std::int16_t* samples, unsigned count);
    int processShort_perChunk(const std::int16_t* samples, unsigned count);

    // Returns whether the phrase was spotted since the last call, and clears it.
    bool phraseSpotted();

    DbnAmBase& model() { return *model_; }
    DbnAcousticScores& scores() { return *scores_; }
    PosteriorHandler& handler() { return *handler_; }

private:
    void pass(const std::int16_t* samples, unsigned count);

    std::unique_ptr<DbnAmAsSource> ownedModel_;
    DbnAmBase* model_;
    std::unique_ptr<PosteriorHandler> handler_;
    std::unique_ptr<DbnAcousticScores> scores_;
    int frameSkip_ = 1;
    std::vector<std::int16_t> pending_;
    bool chunkStarted_ = false;
};
