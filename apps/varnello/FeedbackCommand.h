#pragma once

#include "apps/varnello/request/ProgramRequest.h"

#include <CLI/CLI.hpp>

// `varnello feedback --email E --subject S --message M [--name N] [--no-logs] [KEY=VALUE...]`.
void addFeedbackCommand(CLI::App& app, ProgramRequest& request);
