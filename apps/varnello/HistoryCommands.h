#pragma once

#include "apps/varnello/request/ProgramRequest.h"

#include <CLI/CLI.hpp>

// `varnello history`, `varnello pending`, `varnello resend`, `varnello analytics` and `varnello dump-model`.
void registerHistoryCommands(CLI::App& app, ProgramRequest& request);
