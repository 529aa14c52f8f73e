#pragma once

#include "platform/system/DateFormatter.h"
#include "platform/system/Locale.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// Cached date formatters: each thread keeps its own formatter of each kind and locale, made on
// first use and kept for the life of the thread. An absent locale means the current locale.
using VQFDateFormatterPtr = std::shared_ptr<platform::DateFormatter>;
using VQFOptionalLocale = std::optional<platform::Locale>;

VQFDateFormatterPtr dateFormatterWithKey(const std::string& cacheKey, const std::function<void(platform::DateFormatter&)>& setUp);
std::string keyForFormatter(const std::string& kindKey, const VQFOptionalLocale& locale);

VQFDateFormatterPtr vqf_mediumLenientGregorianDateFormatterWithLocale(const VQFOptionalLocale& locale = {});
VQFDateFormatterPtr vqf_longLenientGregorianDateFormatterWithLocale(const VQFOptionalLocale& locale = {});
VQFDateFormatterPtr vqf_shortDateFormatterWithLocale(const VQFOptionalLocale& locale = {});
VQFDateFormatterPtr vqf_shortTimeFormatterWithLocale(const VQFOptionalLocale& locale = {});
VQFDateFormatterPtr vqf_ISO8601DateFormatterWithLocale(const VQFOptionalLocale& locale = {});
VQFDateFormatterPtr vqf_shortMMMdDateFormatterWithLocale(const VQFOptionalLocale& locale = {});
VQFDateFormatterPtr vqf_MMMMyyyyDateFormatterWithLocale(const VQFOptionalLocale& locale = {});
VQFDateFormatterPtr vqf_shortMMMyyyyDateFormatterWithLocale(const VQFOptionalLocale& locale = {});
VQFDateFormatterPtr vqf_shortEEEDateFormatterWithLocale(const VQFOptionalLocale& locale = {});
VQFDateFormatterPtr vqf_shortEEEEDateFormatterWithLocale(const VQFOptionalLocale& locale = {});
VQFDateFormatterPtr vqf_longDateFormatterWithLocale(const VQFOptionalLocale& locale = {});
VQFDateFormatterPtr vqf_longMMMMdDateFormatterWithLocale(const VQFOptionalLocale& locale = {});
VQFDateFormatterPtr vqf_playDurationDateFormatterWithLocale(const VQFOptionalLocale& locale = {});
VQFDateFormatterPtr vqf_enUSPOSIXFormatter();
VQFDateFormatterPtr vqf_httpDateFormatter(); // IMF-fixdate: "Sun, 06 Nov 1994 08:49:37 GMT"
