#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class KeyedArchiver;
class KeyedUnarchiver;

// An object that keyed archives can store. The class name is written into every archive that
// holds the object, so it belongs to the stored format: register it with ArchivableRegistry
// under the same name.
class Archivable {
public:
    virtual ~Archivable() = default;

    virtual std::string className() const = 0;

    // The class name followed by its superclass names, most derived first, as "$classes" records.
    virtual std::vector<std::string> classHierarchy() const { return {className(), "NSObject"}; }

    virtual void encodeWithCoder(KeyedArchiver& coder) const = 0;

    // A text encodeWithCoder writes that no other object shares (a file name, an identifier).
    // An archive of many such objects looks up its place in the text table while it writes the
    // object before, so that place is loaded when encodeWithCoder asks for it. Only speed
    // depends on it.
    virtual std::string_view textToPrefetch() const { return {}; }

    // Runs on a freshly constructed object. Objects met again later in the graph (shared or
    // cyclic links) are handed out already, possibly before their own decoding has finished.
    // A problem is reported with coder.failWithError(); the whole decode then fails.
    virtual void initWithCoder(KeyedUnarchiver& coder) = 0;
};

} // namespace platform
