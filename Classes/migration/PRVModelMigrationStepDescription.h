#pragma once

#include <optional>
#include <string>

// One entry of a migration's step list. A set key opens a guarded span (a crash flag stored
// before the step runs); a reset key closes one (the flag removed when the step reports).
struct PRVModelMigrationStepDescription {
    std::string stepClassName;
    std::optional<std::string> setKey;
    std::optional<std::string> resetKey;

    static PRVModelMigrationStepDescription stepDescriptionWithClassName(std::string className, std::optional<std::string> setKey,
                                                                         std::optional<std::string> resetKey) {
        return {std::move(className), std::move(setKey), std::move(resetKey)};
    }
};
