#include "library/PhraseSpotter/WakeupPhraseSpotter.h"

#include "library/PhraseSpotter/SpotterCheck.h"

#include <algorithm>

WakeupPhraseSpotter::WakeupPhraseSpotter(DbnAmBase* model) : model_(model) {
    if (!model_) {
        ownedModel_ = std::make_unique<DbnAmAsSource>();
        model_ = ownedModel_.get();
    }
    handler_ = std::make_unique<PosteriorHandler>();
    restart();
}

WakeupPhraseSpotter::~WakeupPhraseSpotter() {
    scores_.reset();
    handler_.reset();
}

void WakeupPhraseSpotter::restart() {
    scores_.reset();
    handler_.reset();
    scores_ = std::make_unique<DbnAcousticScores>(*model_);
    scores_->scoreCalculator().frame_skip = frameSkip_;
    // The live front end normalises channel energies instead of taking logarithms.
    scores_->featureCalculator().frontEnd().setChannelNormalization(true);
    scores_->featureCalculator().frontEnd().filterBank().setChannelNormalization(true);
    handler_ = std::make_unique<PosteriorHandler>();
}

void WakeupPhraseSpotter::pass(const std::int16_t* samples, unsigned count) {
    scores_->ProcessStream(samples, static_cast<int>(count));
    T6AScoreSet& set = scores_->scoreCalculator().scoreSet();
    handler_->detectPhraseFromAcousticScores(set.rows(), set.best.data(), static_cast<unsigned>(set.total),
                                             static_cast<unsigned>(frameSkip_));
    handler_->logMaxConfidenceScore();
    set.total = 0;
}

int WakeupPhraseSpotter::processShort(const std::int16_t* samples, unsigned count) {
    for (unsigned done = 0; done < count;) {
        const unsigned n = std::min(count - done, MAX_PASS_SAMPLES);
        pass(samples + done, n);
        done += n;
    }
    return 0;
}

int WakeupPhraseSpotter::processShort_block(const std::int16_t* samples, unsigned count) {
    pass(samples, count);
    return 0;
}

int WakeupPhraseSpotter::processShort_perChunk(const std::int16_t* samples, unsigned count) {
    SPOTTER_CHECK(scores_ != nullptr);
    pending_.insert(pending_.end(), samples, samples + count);
    chunkStarted_ = true;
    if (pending_.size() >= 320) {
        const std::size_t whole = pending_.size() / 320 * 320;
        pass(pending_.data(), static_cast<unsigned>(whole));
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(whole));
    }
    return 0;
}

bool WakeupPhraseSpotter::phraseSpotted() { return handler_->phraseSpottedInPosterior(); }
