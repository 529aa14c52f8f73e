#pragma once

#include "apps/varnello/request/ProgramRequest.h"

#include <CLI/CLI.hpp>

// `varnello map world|mine|places|filters [TYPE] [KEY=VALUE...] [--png FILE]`: the music map
// on a headless map view.
void addMapCommand(CLI::App& app, ProgramRequest& request);
