#pragma once

#include "platform/foundation/Date.h"

#include <cstdint>
#include <optional>
#include <string>

// Date operations of the foundation library. "Today", "midnight" and years are those of the
// local time zone's Gregorian calendar.

std::int64_t longLongNSNumberMillisecondsSince1970(platform::Date date);
// "%d %@%@ ago": "1 minute ago", "5 hours ago".
std::string timeElapsedStringForUnit(platform::Date date, const std::string& unit, std::int32_t timePassed);
// English only: "0 second ago" up to "2 years ago"; empty for now and the future.
std::string vqf_timeElapsedSinceNow(platform::Date date);
// "@ 3:45 pm", "Yesterday @ 3:45 pm", "Tue @ 3:45 pm", "1/2/24 @ 3:45 pm".
std::string vqf_historyCardDateFormat(platform::Date date);

platform::Date dateOfNoonToday();
platform::Date dateOfMidnightTonight(); // the coming midnight, remembered for up to 10 seconds
platform::Date midnightFromDaysAgo(std::int32_t days);
std::string prettyDate(platform::Date date, bool shortMonths); // today, yesterday or a long date
std::optional<std::string> ageFromBirthYear(const std::string& year);
std::optional<std::string> birthYearFromAge(const std::string& age);
