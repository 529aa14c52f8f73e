#pragma once

#include <string>
#include <string_view>
#include <vector>

// The account screens' input checks.
bool isValidEmail(std::string_view text);
bool isValidPassword(std::string_view text); // six characters or more
bool isValidName(std::string_view text);

// The birth years offered: this year minus 13 down to minus 112, newest first.
std::vector<std::string> localizedBirthyearValues(int currentYear);
std::vector<std::string> localizedBirthyearValues();
std::vector<std::string> localizedGenderValues();
