/*
 * Loads canned answer files from a directory as whole strings and puts the host the client used
 * into them.
 */
#include "tools/service/ResultFixtures.h"

#include "tools/service/ServiceError.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace service {

std::filesystem::path ResultFixtures::defaultDirectory() {
    // The environment is read on each call and wins over the directory compiled in.
    if (const char* dir = std::getenv("VARNELLO_SERVICE_RESOURCES")) return dir;
    return VARNELLO_SERVICE_RESOURCES;
}

platform::Result<std::string> ResultFixtures::recognitionAnswer(const std::string& name) const {
    // With only a-z and '-' allowed, a name can hold no '/' or '.', so it cannot lead out of the
    // fixture directory.
    const bool safe = !name.empty() && name.find_first_not_of("abcdefghijklmnopqrstuvwxyz-") == std::string::npos;
    if (!safe) return serviceError(ServiceErrorCode::MissingFixture, "bad fixture name " + name);
    return file("recognition-" + name + ".xml");
}

platform::Result<std::string> ResultFixtures::file(const std::string& fileName) const {
    std::ifstream in(directory_ / fileName, std::ios::binary);
    if (!in) return serviceError(ServiceErrorCode::MissingFixture, "no fixture " + fileName);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ResultFixtures::withServiceHost(std::string document, const std::string& host) {
    const std::string marker = "{service}";
    // The search resumes behind the inserted host, so a host that itself contained the marker
    // could not loop forever.
    for (auto at = document.find(marker); at != std::string::npos; at = document.find(marker, at + host.size()))
        document.replace(at, marker.size(), host);
    return document;
}

} // namespace service
