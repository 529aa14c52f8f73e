#pragma once

#include "apps/varnello/request/ProgramRequest.h"

#include <CLI/CLI.hpp>

// `varnello recognize FILE [--listen] [--json]`.
void registerRecognizeCommand(CLI::App& app, ProgramRequest& request);
