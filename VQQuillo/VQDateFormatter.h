#pragma once

#include "VQQuillo/VQMainQueue.h"
#include "platform/system/DateFormatter.h"
#include "platform/system/Locale.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// The SDK's preconfigured date formatters, each kept per thread under its name and locale in
// the SDK's own cache (the application keeps other formatters under some of the same names).
// An absent locale means the current one. A caller that changes a formatter's time zone for
// one call sets it back.
class VQ_EXPORT VQDateFormatter {
public:
    using Ptr = std::shared_ptr<platform::DateFormatter>;
    using OptionalLocale = std::optional<platform::Locale>;

    static Ptr dateFormatterWithKey(const std::string& key, const std::function<void(platform::DateFormatter&)>& setUp);
    static std::string keyForFormatter(const std::string& name, const platform::Locale& locale);

    static Ptr vqf_mediumLenientGregorianDateFormatterWithLocale(const OptionalLocale& locale = {});
    static Ptr vqf_longLenientGregorianDateFormatterWithLocale(const OptionalLocale& locale = {});
    static Ptr vqf_quilloStringDateFormatter();
    static Ptr vqf_shortDateFormatterWithLocale(const OptionalLocale& locale = {});
    static Ptr vqf_shortTimeFormatterWithLocale(const OptionalLocale& locale = {});
    static Ptr vqf_short24HourTimeFormatterWithLocale(const OptionalLocale& locale = {});
    static Ptr vqf_ISO8601DateFormatterWithLocale(const OptionalLocale& locale = {});
    static Ptr vqf_shortMMMdDateFormatterWithLocale(const OptionalLocale& locale = {});
    static Ptr vqf_MMMMyyyyDateFormatterWithLocale(const OptionalLocale& locale = {});
    static Ptr vqf_shortMMMyyyyDateFormatterWithLocale(const OptionalLocale& locale = {});
    static Ptr vqf_shortEEEDateFormatterWithLocale(const OptionalLocale& locale = {});
    static Ptr vqf_shortEEEEDateFormatterWithLocale(const OptionalLocale& locale = {});
    static Ptr vqf_longDateFormatterWithLocale(const OptionalLocale& locale = {});
    static Ptr vqf_playDurationDateFormatterWithLocale(const OptionalLocale& locale = {});
    static Ptr vqf_enUSPOSIXFormatter();
    static Ptr vqf_ISOFormatter();
    static Ptr vqf_httpDateFormatter();
    static Ptr vqf_localizedHourFormatter();
    static Ptr vqf_weatherLongDate();
};
