#pragma once

#include "platform/foundation/Date.h"

#include <string>

// How long ago a moment was ("12 seconds", "3 hours"; the calendar-day text beyond ten hours
// on an earlier day); empty for the future.
std::string relativeDurationUntilNowStringShortForm(platform::Date date, bool shortForm);
