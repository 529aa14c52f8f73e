/*
 * Checks account form input and builds the lists offered for birth year and gender.
 */
#include "Classes/account/NSString+Accounts.h"

#include "Classes/ui/VQULocalizedString.h"
#include "platform/foundation/UTF16Units.h"

#include <chrono>
#include <regex>

bool isValidEmail(std::string_view text) {
    if (text.empty()) return false;
    // Static, so the costly pattern compilation happens once, on the first non-empty input.
    static const std::regex pattern(
        R"([a-zA-Z0-9\+\.\_\%\-\+]{1,256}\@[a-zA-Z0-9][a-zA-Z0-9\-]{0,64}(\.[a-zA-Z0-9][a-zA-Z0-9\-]{0,25})+)");
    return std::regex_match(text.begin(), text.end(), pattern);
}

// Counts UTF-16 units, not bytes: six "é" count as 6, though they take 12 bytes.
bool isValidPassword(std::string_view text) { return platform::utf16FromUTF8(text).size() > 5; }

bool isValidName(std::string_view text) { return !text.empty(); }

std::vector<std::string> localizedBirthyearValues(int currentYear) {
    std::vector<std::string> years;
    // Both ends are included: 2024 gives 2011 down to 1912, 100 entries.
    for (int year = currentYear - 13; year >= currentYear - 112; --year) years.push_back(std::to_string(year));
    return years;
}

std::vector<std::string> localizedBirthyearValues() {
    // The clock's days are in UTC, so near New Year the year can differ from the local one.
    const std::chrono::year_month_day today{std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
    return localizedBirthyearValues(static_cast<int>(today.year()));
}

std::vector<std::string> localizedGenderValues() {
    return {VQULocalizedString::localizedStringForKey("accountGenderMaleTitleStringKey"),
            VQULocalizedString::localizedStringForKey("accountGenderFemaleTitleStringKey"),
            VQULocalizedString::localizedStringForKey("accountChooseOtherAccountTitleStringKey")};
}
