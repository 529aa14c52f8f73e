#pragma once

#include <CLI/CLI.hpp>

#include <filesystem>
#include <system_error>

// An output file's folder must exist before the command does any work: a drawing asked for
// into a folder that is not there fails on the command line, not after the search it draws.
inline CLI::Validator outputFileInExistingFolder() {
    return CLI::Validator(
        [](std::string& path) -> std::string {
            const std::filesystem::path file(path);
            const auto folder = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
            std::error_code error;
            if (!std::filesystem::is_directory(folder, error))
                return "no folder " + folder.string() + " to write " + path + " in";
            if (std::filesystem::is_directory(file, error)) return path + " is a folder";
            return {};
        },
        "FILE");
}
