#pragma once

#include "apps/varnello/request/ProgramRequest.h"

#include <CLI/CLI.hpp>

// `varnello streaming status|connect NAME|disconnect|auto-add on|off`.
void addStreamingCommand(CLI::App& app, ProgramRequest& request);
