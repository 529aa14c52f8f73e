#pragma once

#include "Classes/Model/VQFCardTypes.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class VQFCardContentDataSource;

// The content data source class of a card type: its name from the card type table and the maker
// its card kind installed. A class not installed yet makes the base, so its cards still parse.
struct VQFCardContentDataSourceClass {
    std::string name;
    std::function<std::shared_ptr<VQFCardContentDataSource>()> make;
};

class VQFCardContentDataSourceRegistry {
public:
    using Maker = std::function<std::shared_ptr<VQFCardContentDataSource>()>;

    // Card kinds install their class under its table name; a later maker replaces an earlier one.
    static void registerClass(const std::string& className, Maker maker);
    // None for 0 and for any number outside the card type table.
    static std::optional<VQFCardContentDataSourceClass> classWithCardType(VQFCardType type);
    // A new content of the installed class; none when no card kind installed it.
    static std::shared_ptr<VQFCardContentDataSource> makeWithClassName(const std::string& className);
};
