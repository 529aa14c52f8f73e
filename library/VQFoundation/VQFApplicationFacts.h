#pragma once

#include <string>

// Facts about the running application, each worked out once on first use.
const std::string& libraryDirectoryPath();
const std::string& cachesDirectoryPath();
const std::string& libraryDirectoryURL(); // "file://" URL of the folder, with a trailing "/"
const std::string& cachesDirectoryURL();
// The free, ad-supported edition: the bundle revision's packaging suffix is "b".
bool isFreeEditionBuild();

// Forgets the facts so that the next use works them out again (tests change the bundle).
void resetApplicationFactsForTesting();
