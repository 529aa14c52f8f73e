#pragma once

#include "platform/foundation/Value.h"

#include <string>
#include <string_view>

// Secrets never reach the log, the analytics service or the screen: in every URL a text holds,
// the user information goes, and the values of the query parameters that carry credentials
// ("code", "token", "password", ... in any case) become "redacted".
class VQDLogRedaction {
public:
    static constexpr const char* kRedacted = "redacted";

    static std::string redactedText(const std::string& text);
    // False for a text redacting leaves as it is (the common case, told in one pass).
    static bool mayHoldSecret(std::string_view text);
    // Texts are redacted, containers entry by entry; other values pass unchanged.
    static platform::Value redactedValue(const platform::Value& value);
    static platform::Dictionary redactedDictionary(const platform::Dictionary& dictionary);
    // The same in place: texts without a URL or query touch no memory.
    static void redact(std::string& text);
    static void redact(platform::Value& value);
    static void redact(platform::Dictionary& dictionary);
};
