#pragma once

#include "VQQuillo/VQMainQueue.h"
#include "platform/foundation/Error.h"

#include <optional>
#include <string>

// Notifications of a voice search; each value is its own name. State changes carry the new
// state under "state"; the final transcription carries its text under "finalTranscription".
inline constexpr const char* QuilloVoiceSearchStateChangeNotification = "QuilloVoiceSearchStateChangeNotification";
inline constexpr const char* QuilloVoiceSearchHotPhraseNotification = "QuilloVoiceSearchHotPhraseNotification";
inline constexpr const char* QuilloVoiceSearchAudioLevelNotification = "QuilloVoiceSearchAudioLevelNotification";
inline constexpr const char* QuilloVoiceSearchPartialTranscriptionNotification =
    "QuilloVoiceSearchPartialTranscriptionNotification";
inline constexpr const char* QuilloVoiceSearchFinalTranscriptionNotification = "QuilloVoiceSearchFinalTranscriptionNotification";
inline constexpr const char* QuilloVoiceSearchErrorDomain = "QuilloVoiceSearchErrorDomain";

inline constexpr const char* QuilloVoiceSearchDefaultEndpoint = "https://api.quillo.example/v1/audio";
inline constexpr double QuillonetSDKVersionNumber = 1.0;
inline constexpr const char* QuillonetSDKVersionString = "@(#)PROGRAM:QuillonetSDK  PROJECT:QuillonetSDK-1";

// The user-info key of a cancellation's reason.
inline constexpr const char* QuilloVoiceSearchReasonKey = "Reason";

enum QuilloVoiceSearchState : unsigned long {
    QuilloVoiceSearchStateNone = 0,
    QuilloVoiceSearchStateReady = 1,
    QuilloVoiceSearchStateRecording = 2,
    QuilloVoiceSearchStateSearching = 3,
    QuilloVoiceSearchStateSpeaking = 4,
};

// The fixed English text of a voice-search error code; "" for a code without one.
VQ_EXPORT std::string quilloVoiceSearchErrorDescriptionForCode(unsigned long code);
// An error of the voice-search domain with the description, or the code's text.
VQ_EXPORT platform::Error QuilloVoiceSearchError(long code, const std::optional<std::string>& description = std::nullopt);

// Typed queries: the error domain of the text-search engine and the platform's text endpoint.
inline constexpr const char* QuilloTextSearchErrorDomain = "QuilloTextSearchErrorDomain";
inline constexpr const char* QuilloTextSearchDefaultEndpoint = "https://api.quillo.example/v1/text";
// Music queries: the platform's endpoint and the public state notification ("state" entry).
inline constexpr const char* QuilloMusicSearchDefaultEndpoint = "https://api.quillo.example:443/v1/musicsearch";
inline constexpr const char* QuilloMusicSearchStateChangeNotification = "QuilloMusicSearchStateChangeNotification";
