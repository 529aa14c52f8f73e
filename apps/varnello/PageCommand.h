#pragma once

#include "apps/varnello/request/ProgramRequest.h"

namespace CLI {
class App;
}

// `varnello page NAME [KEY=VALUE...] [--fetch]`: shows a page of the page map; exit code 0 shown,
// 1 unknown page, 2 failed.
void addPageCommand(CLI::App& app, ProgramRequest& request);
