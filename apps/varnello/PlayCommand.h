#pragma once

#include "apps/varnello/request/ProgramRequest.h"

#include <CLI/CLI.hpp>

// `varnello [--output-device NAME|--output-file F.wav] play [SEARCH] [--index N] [--lyrics]`: plays a
// stored search's tracks.
void addPlayCommand(CLI::App& app, ProgramRequest& request);
