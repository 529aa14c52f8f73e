#pragma once

#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// Text operations the foundation library adds to strings. Strings are UTF-8; "absent" results
// are empty optionals.

// Encoders and decoders.
std::string stringByURLEncoding(std::string_view s);                    // form encoding: space as "+", unreserved kept
std::string urlFullEncode(std::string_view s);                          // urlEncode, then '"', '&' and '?' escaped too
std::string urlEncode(std::string_view s);                              // escapes only what may not appear in a URL
std::optional<std::string> stringByURLDecoding(std::string_view s);     // "+" as space, then percent-decoding
std::optional<std::string> stringByURLDecoding_vqf(std::string_view s); // percent-decoding, "+" kept
std::optional<std::string> vqf_stringByRemovingPercentEncoding(std::string_view s);
std::string vqf_stringByEncodingForMailTo(std::string_view s);
std::string escapedXML(std::string_view s);
std::string unescapedXML(std::string_view s);
std::string escapedJSON(std::string_view s);
std::string MD5_vqf(std::string_view s);

// Other string operations.
// Appends the pairs as a form-encoded query; null values are skipped.
std::string stringByAppendingURLQueryParameters_vqf(std::string_view s, const platform::Dictionary& parameters);
std::optional<std::string> vqf_stringByTrimmingWhitespaceOrNilIfEmpty(std::string_view s);
std::optional<std::string> nonemptyStringOrNil(std::string_view s);
std::uint64_t unsignedLongLongValue(std::string_view s); // "0x.." hexadecimal, leading 0 octal
std::optional<std::string> stringByMediumFormattingDateString_vqf(std::string_view s);
std::optional<std::string> stringByLongFormattingDateString_vqf(std::string_view s);
std::string yearStringFromDateString(std::string_view s);
std::string localizedPhoneNumberRepresentation(std::string_view s);
std::string stringBySubstitutingCharactersNotAlphaNumericPlusWithString(std::string_view s,
                                                                        std::optional<std::string_view> joiner);
std::string stringByRemovingUnnecessaryCharacters(std::string_view s);
std::string stringBySubstitutingStringsFromDictionary(std::string_view s, const std::map<std::string, std::string>& replacements);
std::string stringByStrippingHTML(std::string_view s);

// A text that is there and not empty.
inline bool hasText_vqf(const std::optional<std::string>& text) { return text && !text->empty(); }

// Type-level operations.
std::string stringWithUUID_vqf();
std::string stringWithShortUUID_vqf();
// Seconds since the reference date as "%017.6f" followed by a random 0-9999 as "%04lu".
std::string stringWithSyncID_vqf();
std::string stringWithSyncID_vqf(platform::Date date);
std::string stringWithTimeInterval(double seconds);               // "0:05", "1:05", "1:01:05", "-1:01:05"
std::string stringWithAddressData(const platform::Data& address); // 16-byte IPv6 address
bool isEmptyOrNil(const std::optional<std::string>& s);
std::map<std::string, std::string> vqf_queryStringParametersFromParameterString(std::string_view s);
