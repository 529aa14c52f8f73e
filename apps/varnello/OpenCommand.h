#pragma once

#include <CLI/CLI.hpp>

#include <optional>

// `varnello open URL`: launches the application headless, opens the link in it and says what
// opened it. The command's exit code goes to `exitCode` when it ran.
CLI::App* addOpenCommand(CLI::App& app, std::optional<int>& exitCode);
