/*
 * Folds transcriptions into the latest text, a running total and a set of distinct lower-cased
 * forms.
 */
#include "VQQuillo/VQReportingSearchMetrics.h"

#include <unicode/unistr.h>

void VQReportingSearchMetrics::addPartialTranscription(const std::optional<std::string>& text) {
    if (!partialTranscriptions_) partialTranscriptions_.emplace();
    if (!text) return;
    transcriptionText_ = text;
    std::string lower;
    icu::UnicodeString::fromUTF8(*text).toLower().toUTF8String(lower);
    // "Hi" then "hi": total 2, unique 1.
    partialTranscriptions_->insert(std::move(lower));
    ++transcriptionTotalCount_;
}
