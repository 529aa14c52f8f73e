#pragma once

#include "apps/varnello/request/ProgramRequest.h"

#include <CLI/CLI.hpp>

// `varnello ask FILE [--ws] [--screen DIR] [--xml] [--json] [--speech-wav F] [--client-id I --client-key K]`.
void addAskCommand(CLI::App& app, ProgramRequest& request);
