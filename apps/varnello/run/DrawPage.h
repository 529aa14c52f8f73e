#pragma once

#include "Classes/cards/VQFPageReport.h"

#include <iosfwd>

// `varnello page NAME [KEY=VALUE...] --png FILE [--timeout S]`: launches the application
// headless, opens the page as the app does (the home page is the navigation's root, any other
// page is pushed on it), runs until the page is complete and draws the window. Prints a line per
// card of the page. Exit 0 drawn, 1 unknown page or no page kind for it, 2 failed or timed out
// (still drawn).
int runDrawPage(const VQFPageReport::Options& options, std::ostream& out, std::ostream& err);
