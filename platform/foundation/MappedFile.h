#pragma once

#include "platform/foundation/Result.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

namespace platform {

// A regular file mapped read-only into memory for the life of the object. Only regular files
// are mapped, so a read never blocks on a pipe or device; an empty file maps to no bytes.
class MappedFile {
public:
    static Result<std::shared_ptr<const MappedFile>> open(const std::filesystem::path& path);

    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const std::uint8_t* bytes() const { return static_cast<const std::uint8_t*>(address_); }
    std::size_t size() const { return size_; }

    struct Token {};
    MappedFile(Token, void* address, std::size_t size) : address_(address), size_(size) {}

private:
    void* address_;
    std::size_t size_;
};

} // namespace platform
