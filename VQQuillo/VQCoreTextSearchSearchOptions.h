#pragma once

// How the text-search engine runs one query; both off by default.
struct VQCoreTextSearchSearchOptions {
    // After a successful HTTP answer the voice-search engine speaks the first command result.
    bool enableSpeech = false;
    // The request information rides in "Quillo-Request-Info" rather than being announced by
    // its length; the body carries it either way.
    bool sendRequestInfoInHeaders = false;
};
