#pragma once

#include <CLI/CLI.hpp>

#include <optional>

// `varnello history`, `varnello pending` and `varnello resend`.
void registerHistoryCommands(CLI::App& app, std::optional<int>& exitCode);
