#pragma once

#include "apps/varnello/request/ProgramRequest.h"

#include <CLI/CLI.hpp>

// `varnello detect FILE [--spotter]`: prints where speech starts and ends in a sound file.
void addDetectCommand(CLI::App& app, ProgramRequest& request);
