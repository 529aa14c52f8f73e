#pragma once

#include "apps/varnello/request/ProgramRequest.h"

#include <CLI/CLI.hpp>

// `varnello link spotify connect|status|disconnect`.
void addLinkCommand(CLI::App& app, ProgramRequest& request);
