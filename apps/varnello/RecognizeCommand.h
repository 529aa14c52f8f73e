#pragma once

#include <CLI/CLI.hpp>

#include <optional>

// `varnello recognize FILE [--listen] [--json]`; the exit code lands in `exitCode`.
void registerRecognizeCommand(CLI::App& app, std::optional<int>& exitCode);
