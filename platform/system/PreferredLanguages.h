#pragma once

#include <string>
#include <vector>

namespace platform {

// The user's preferred languages, most preferred first, as language tags ("en-GB", "pt-PT").
// The list is kept in the user defaults under "AppleLanguages"; without one it is the current
// locale's language and region.
class PreferredLanguages {
public:
    static constexpr const char* kDefaultsKey = "AppleLanguages";

    static std::vector<std::string> list();
    static void setList(const std::vector<std::string>& languages);
};

} // namespace platform
