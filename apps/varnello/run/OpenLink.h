#pragma once

#include <string>

// Launches the application headless, opens the link in it and prints what opened it: 0 taken,
// 2 not taken, 1 when it did not finish.
int runOpenLink(const std::string& url);
