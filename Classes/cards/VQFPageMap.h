#pragma once

#include "Classes/cards/VQFPageMapEntry.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Every server-driven page by name, with the map's version. Built once, then only read.
class VQFPageMap : public platform::Archivable {
public:
    static constexpr const char* kClassName = "VQFPageMap";

    VQFPageMap() = default;
    // Entries without a name cannot be filed and are left out; a later name replaces an earlier one.
    VQFPageMap(std::int64_t version, const std::vector<std::shared_ptr<VQFPageMapEntry>>& entries);

    // Names compare exactly.
    std::shared_ptr<VQFPageMapEntry> entryWithPageName(const std::string& name) const;
    std::vector<std::shared_ptr<VQFPageMapEntry>> allEntries() const;
    std::int64_t version() const { return version_; }

    void private_setPageMapEntry(std::shared_ptr<VQFPageMapEntry> entry, const std::string& name);
    void private_removePageMapEntryForPageName(const std::optional<std::string>& name);
    void private_setVersion(std::int64_t v) { version_ = v; }

    // The classes a page map archive may hold.
    static platform::KeyedUnarchiver::ClassSet archivableClasses();

    std::string className() const override { return kClassName; }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    std::int64_t version_ = 0;
    std::map<std::string, std::shared_ptr<VQFPageMapEntry>, std::less<>> entries_;
};

class VQFMutablePageMap : public VQFPageMap {
public:
    static constexpr const char* kClassName = "VQFMutablePageMap";

    using VQFPageMap::VQFPageMap;

    void setPageMapEntry(std::shared_ptr<VQFPageMapEntry> entry, const std::string& name) {
        private_setPageMapEntry(std::move(entry), name);
    }
    void removePageMapEntryForPageName(const std::optional<std::string>& name) { private_removePageMapEntryForPageName(name); }
    void setVersion(std::int64_t v) { private_setVersion(v); }

    std::string className() const override { return kClassName; }
    std::vector<std::string> classHierarchy() const override { return {kClassName, VQFPageMap::kClassName, "NSObject"}; }
};
