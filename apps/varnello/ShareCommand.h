#pragma once

#include "apps/varnello/request/ProgramRequest.h"

#include <CLI/CLI.hpp>

// `varnello share KIND ID [--target NAME] [--json]`.
void addShareCommand(CLI::App& app, ProgramRequest& request);
