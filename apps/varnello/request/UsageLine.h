#pragma once

#include <string>

// The exit code of a command line the program cannot run: as getopt tools give.
inline constexpr int kUsageErrorExitCode = 2;

// One line that says how to call the program (or the command named, " recognize" say) and where
// the full help is.
inline std::string usageLine(const std::string& command = {}) {
    return "usage: varnello [OPTIONS]" + (command.empty() ? std::string(" [COMMAND]") : command + " [ARGS]") + " (varnello" +
           command + " --help for more)\n";
}
