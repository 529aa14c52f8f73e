#pragma once

#include "apps/varnello/request/ProgramRequest.h"

#include <CLI/CLI.hpp>

// `varnello account status|login|logout|refresh|register|forgot|update|password|email|delete`.
void addAccountCommand(CLI::App& app, ProgramRequest& request);
