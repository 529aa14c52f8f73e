#include "library/VQFoundation/NSFileManager+VQF.h"

#include "library/VQFoundation/NSString+VQF.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileLocations.h"

#include <cerrno>
#include <system_error>

namespace fs = std::filesystem;

namespace {

platform::Error fileError(const std::error_code& code, const fs::path& path) {
    return platform::Error("NSPOSIXErrorDomain", code.value(), code.message(), {{"NSFilePath", platform::Value(path.string())}});
}

// A name joined to the folder must stay inside it.
bool isPlainName(const std::string& name) {
    return !name.empty() && name != "." && name.find('/') == std::string::npos && name.find("..") == std::string::npos;
}

} // namespace

platform::Status removeItemsWithNames_vqf(const std::vector<std::string>& names, const fs::path& folder,
                                          bool ignoreMissingFiles) {
    if (names.empty()) {
        return {};
    }
    for (const std::string& name : names) {
        if (!isPlainName(name)) {
            return platform::Error("NSPOSIXErrorDomain", EINVAL, "Invalid file name: " + name,
                                   {{"NSFilePath", platform::Value(name)}});
        }
    }

    const fs::path trash = platform::FileLocations::temporaryDirectory() / stringWithUUID_vqf();
    std::error_code code;
    fs::create_directories(trash, code);
    if (code) {
        return fileError(code, trash);
    }
    for (const std::string& name : names) {
        fs::rename(folder / name, trash / name, code);
        if (code && !ignoreMissingFiles) {
            return fileError(code, folder / name);
        }
    }
    platform::DispatchQueue::global()->async([trash] {
        std::error_code ignored;
        fs::remove_all(trash, ignored);
    });
    return {};
}
