#pragma once

#include "platform/system/NumberFormatter.h"

#include <functional>
#include <optional>
#include <string>

// Number formatters cached per thread: a formatter is only ever used by the thread that made it.
// An absent locale means the user's current locale.
platform::NumberFormatter& vqf_currencyNumberFormatterWithLocale(const std::optional<std::string>& locale = std::nullopt);
platform::NumberFormatter& vqf_decimalNumberFormatterWithLocale(const std::optional<std::string>& locale = std::nullopt);
platform::NumberFormatter&
vqf_millSeparatedWholeNumberFormatterWithLocale(const std::optional<std::string>& locale = std::nullopt);

// "<formatter key>_<locale identifier>"
std::string keyForFormatter(const std::string& formatterKey, const std::string& localeIdentifier);
// The calling thread's formatter under the key, made by make and stored on a miss.
platform::NumberFormatter& numberFormatterWithKey(const std::string& key,
                                                  const std::function<std::unique_ptr<platform::NumberFormatter>()>& make);
