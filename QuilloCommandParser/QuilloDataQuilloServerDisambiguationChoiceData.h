/*
 * Holds one choice as two optional texts and a double score; after construction both texts are
 * absent and the score is 0.
 */
#pragma once

#include "QuilloCommandParser/QuilloData.h"

class VQ_EXPORT QuilloDataQuilloServerDisambiguationChoiceData : public QuilloData {
public:
    static const QuilloClass& classDescriptor();
    const QuilloClass& quilloClass() const override { return classDescriptor(); }

    const std::optional<std::string>& transcription() const { return transcription_; }
    void setTranscription(std::optional<std::string> value) { transcription_ = std::move(value); }
    double confidenceScore() const { return confidenceScore_; }
    /* Stores the double as given, with no clamping to a range, so callers that need limits must
       apply them. */
    void setConfidenceScore(double value) { confidenceScore_ = value; }
    const std::optional<std::string>& fixedTranscription() const { return fixedTranscription_; }
    void setFixedTranscription(std::optional<std::string> value) { fixedTranscription_ = std::move(value); }

private:
    std::optional<std::string> transcription_;
    double confidenceScore_ = 0;
    std::optional<std::string> fixedTranscription_;
};
