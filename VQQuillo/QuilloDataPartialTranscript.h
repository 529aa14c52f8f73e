/*
 * Holds one interim transcription as plain values, filled through the setters that the class
 * descriptor lists. The voice query reads it to report the text, to time the end of speech and to
 * decide when recording may stop.
 */
#pragma once

#include "QuilloCommandParser/QuilloData.h"

// The transcription heard so far, sent while the audio still streams.
class VQ_EXPORT QuilloDataPartialTranscript : public QuilloData {
public:
    static const QuilloClass& classDescriptor();
    const QuilloClass& quilloClass() const override { return classDescriptor(); }

    const std::optional<std::string>& format() const { return format_; }
    void setFormat(std::optional<std::string> value) { format_ = std::move(value); }
    const std::optional<std::string>& formatVersion() const { return formatVersion_; }
    void setFormatVersion(std::optional<std::string> value) { formatVersion_ = std::move(value); }
    const std::optional<std::string>& partialTranscript() const { return partialTranscript_; }
    void setPartialTranscript(std::optional<std::string> value) { partialTranscript_ = std::move(value); }
    std::uint64_t durationMS() const { return durationMS_; }
    void setDurationMS(std::uint64_t value) { durationMS_ = value; }
    bool done() const { return done_; }
    void setDone(bool value) { done_ = value; }
    bool safeToStopAudio() const { return safeToStopAudio_; }
    void setSafeToStopAudio(bool value) { safeToStopAudio_ = value; }

private:
    std::optional<std::string> format_;
    std::optional<std::string> formatVersion_;
    std::optional<std::string> partialTranscript_;
    // Milliseconds of audio this transcript covers; the query subtracts it from the elapsed time
    // to see how far the transcription lags.
    std::uint64_t durationMS_ = 0;
    // Once true, the query lets the response's encoding header decide whether later chunks are
    // gzip.
    bool done_ = false;
    bool safeToStopAudio_ = false;
};
