#pragma once

#include <CLI/CLI.hpp>

#include <optional>

// `varnello history`, `varnello pending`, `varnello resend` and `varnello dump-model`.
void registerHistoryCommands(CLI::App& app, std::optional<int>& exitCode);
