#pragma once

#include "apps/varnello/request/ProgramRequest.h"

#include <CLI/CLI.hpp>

// The global `--service HOST:PORT`: every server host of this run is that local service.
void registerServiceOption(CLI::App& app, ProgramRequest& request);
