/*
 * Strips credentials from text in two passes: the first drops user information from URL
 * authorities, the second copies the result and replaces the values of secret query parameters. A
 * quick scan for trigger characters comes first, so a text with none of them is returned or left
 * as it is. The value and dictionary forms recurse through containers until they reach strings,
 * either building a copy or editing in place.
 */
#include "Classes/analytics/VQDLogRedaction.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace {
// Entries must be lower case, because the comparison lowers only the name found in the text.
constexpr std::array<std::string_view, 9> kSecretParameters = {
    "code", "token", "access_token", "refresh_token", "oauth_token", "oauth_verifier", "password", "secret", "client_secret"};

bool isSecretName(std::string_view name) {
    return std::any_of(kSecretParameters.begin(), kSecretParameters.end(), [&](std::string_view secret) {
        // The size test comes first, so equal never reads past the end of name.
        return secret.size() == name.size() && std::equal(secret.begin(), secret.end(), name.begin(), [](char a, char b) {
                   return a == std::tolower(static_cast<unsigned char>(b));
               });
    });
}

bool endsComponent(char c) { return c == '&' || c == '#' || c == ';' || std::isspace(static_cast<unsigned char>(c)); }

// Drops "user:password@" from the authority of each "scheme://" in the text.
std::string withoutUserInfo(const std::string& text) {
    std::string out;
    std::size_t from = 0;
    for (std::size_t mark = text.find("://"); mark != std::string::npos; mark = text.find("://", from)) {
        std::size_t start = mark + 3;
        std::size_t end = start;
        while (end < text.size() && text[end] != '/' && text[end] != '?' && text[end] != '#' &&
               !std::isspace(static_cast<unsigned char>(text[end])))
            ++end;
        std::size_t at = text.rfind('@', end == 0 ? 0 : end - 1);
        out.append(text, from, start - from);
        if (at != std::string::npos && at >= start && at < end) start = at + 1;
        out.append(text, start, end - start);
        from = end;
    }
    out.append(text, from, std::string::npos);
    return out;
}

} // namespace

// User information needs an '@', a secret parameter a '?', '&' or ';' before it.
// (Every logged parameter passes here: one pass over the text, not a search of the set per character.)
bool VQDLogRedaction::mayHoldSecret(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c == '@' || c == '?' || c == '&' || c == ';'; });
}

std::string VQDLogRedaction::redactedText(const std::string& text) {
    if (!mayHoldSecret(text)) return text;
    std::string in = withoutUserInfo(text);
    std::string out;
    out.reserve(in.size());
    std::size_t i = 0;
    while (i < in.size()) {
        char c = in[i];
        out.push_back(c);
        ++i;
        if (c != '?' && c != '&' && c != ';') continue;
        // With "?Token=abc&x=1", i stands at 'T' and eq stops at '='. The output gets "Token=" and
        // the marker, then copying resumes at '&', giving "?Token=redacted&x=1".
        std::size_t eq = i;
        while (eq < in.size() && in[eq] != '=' && !endsComponent(in[eq])) ++eq;
        // On a mismatch i has not moved, so the name and value are copied one character at a time
        // by the outer loop.
        if (eq >= in.size() || in[eq] != '=' || !isSecretName(std::string_view(in).substr(i, eq - i))) continue;
        std::size_t end = eq + 1;
        while (end < in.size() && !endsComponent(in[end])) ++end;
        out.append(in, i, eq + 1 - i);
        out.append(kRedacted);
        // The delimiter itself is not skipped: the next turn copies it and, if it is '&' or ';',
        // checks the parameter after it.
        i = end;
    }
    return out;
}

platform::Value VQDLogRedaction::redactedValue(const platform::Value& value) {
    if (value.isString()) return redactedText(value.string());
    if (value.isDictionary()) return redactedDictionary(value.dictionary());
    if (value.isArray()) {
        platform::Array items;
        items.reserve(value.array().size());
        for (const auto& item : value.array()) items.push_back(redactedValue(item));
        return items;
    }
    return value;
}

platform::Dictionary VQDLogRedaction::redactedDictionary(const platform::Dictionary& dictionary) {
    platform::Dictionary out;
    // Keys are copied untouched; only values are redacted.
    for (const auto& [key, value] : dictionary) out.emplace(key, redactedValue(value));
    return out;
}

void VQDLogRedaction::redact(std::string& text) {
    if (mayHoldSecret(text)) text = redactedText(text);
}

void VQDLogRedaction::redact(platform::Value& value) {
    if (value.isString()) {
        redact(value.mutableString());
    } else if (value.isDictionary()) {
        redact(value.mutableDictionary());
    } else if (value.isArray()) {
        for (auto& item : value.mutableArray()) redact(item);
    }
}

void VQDLogRedaction::redact(platform::Dictionary& dictionary) {
    for (auto& [key, value] : dictionary) redact(value);
}
