#include "library/VQFoundation/NSNumberFormatter+VQF.h"

#include "platform/system/Locale.h"

#include <map>
#include <memory>

namespace {

std::string localeOrCurrent(const std::optional<std::string>& locale) {
    return locale ? *locale : platform::Locale::current().identifier();
}

platform::NumberFormatter& cached(const char* formatterKey, const std::optional<std::string>& locale,
                                  platform::NumberFormatter::Style style, const char* pattern = nullptr) {
    std::string identifier = localeOrCurrent(locale);
    return numberFormatterWithKey(keyForFormatter(formatterKey, identifier), [&] {
        auto formatter = std::make_unique<platform::NumberFormatter>(identifier, style);
        if (pattern) formatter->setPositiveFormat(pattern);
        return formatter;
    });
}

} // namespace

std::string keyForFormatter(const std::string& formatterKey, const std::string& localeIdentifier) {
    return formatterKey + "_" + localeIdentifier;
}

platform::NumberFormatter& numberFormatterWithKey(const std::string& key,
                                                  const std::function<std::unique_ptr<platform::NumberFormatter>()>& make) {
    // Each thread keeps its own map, so no lock is needed and no formatter crosses threads.
    thread_local std::map<std::string, std::unique_ptr<platform::NumberFormatter>> formatters;
    auto& slot = formatters[key];
    if (!slot) slot = make();
    return *slot;
}

platform::NumberFormatter& vqf_currencyNumberFormatterWithLocale(const std::optional<std::string>& locale) {
    return cached("kVQFNumberFormatterCurrency", locale, platform::NumberFormatter::Style::Currency);
}

platform::NumberFormatter& vqf_decimalNumberFormatterWithLocale(const std::optional<std::string>& locale) {
    return cached("kVQFNumberFormatterDecimal", locale, platform::NumberFormatter::Style::Decimal);
}

platform::NumberFormatter& vqf_millSeparatedWholeNumberFormatterWithLocale(const std::optional<std::string>& locale) {
    return cached("kVQFNumberFormatterKeyMillSeparatedWhole", locale, platform::NumberFormatter::Style::Decimal, "###0");
}
