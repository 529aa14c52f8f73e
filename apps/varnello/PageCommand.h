#pragma once

#include "apps/varnello/request/ProgramRequest.h"

namespace CLI {
class App;
}

// `varnello page NAME [KEY=VALUE...] [--fetch] [--png FILE [--timeout S]]`: shows a page of the
// page map, or draws it as the application shows it; exit code 0 shown, 1 unknown page (or no
// page kind for it), 2 failed or timed out.
void addPageCommand(CLI::App& app, ProgramRequest& request);
