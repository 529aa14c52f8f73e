#pragma once

#include "apps/varnello/request/ProgramRequest.h"

#include <CLI/CLI.hpp>

// `varnello history`, `varnello pending` and `varnello resend`.
void registerHistoryCommands(CLI::App& app, ProgramRequest& request);
