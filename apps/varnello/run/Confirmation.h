#pragma once

#include <ostream>
#include <string>

// Asks on the terminal before a command destroys something: true for "y" or "yes", or at once
// when `yes` was given (--yes). Without a terminal to ask on, it says how to confirm and
// answers false. Main thread.
bool confirmed(const std::string& question, bool yes, std::ostream& err);
