#pragma once

#include "apps/varnello/request/ProgramRequest.h"

#include <CLI/CLI.hpp>

// `varnello open URL`: launches the application headless, opens the link in it and says what
// opened it.
void addOpenCommand(CLI::App& app, ProgramRequest& request);
