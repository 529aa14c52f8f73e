#pragma once

#include "apps/varnello/request/ProgramRequest.h"

namespace CLI {
class App;
}

// `varnello screen NAME [KEY=VALUE...] [--png FILE] [--text] [--scale S]`: launches the
// application headless, opens a named screen and draws it; exit code 0 drawn, 1 unknown name,
// 2 not opened or not written.
void addScreenCommand(CLI::App& app, ProgramRequest& request);
