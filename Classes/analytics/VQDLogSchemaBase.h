#pragma once

#include "platform/foundation/Value.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// What both schema classes answer, each from its own generated tables.
class VQDLogSchemaBase {
public:
    struct Parameter {
        std::vector<std::string> codes;
        std::optional<std::string> enumName;
        std::optional<std::vector<std::string>> values;
    };
    struct Enumeration {
        std::vector<std::string> values; // in schema order
        std::unordered_set<std::string> members;
    };
    // Built once per class, never changed afterwards; all keyed by group name first.
    struct Tables {
        std::unordered_map<std::string, std::unordered_map<std::string, std::string>> levels;
        std::unordered_map<std::string, std::map<std::string, Enumeration>> enumerations;
        std::unordered_map<std::string, std::unordered_map<std::string, std::map<std::string, Parameter>>> parameters;

        void addEnumeration(const std::string& group, const std::string& name, std::vector<std::string> values);
    };

    explicit VQDLogSchemaBase(const Tables& tables) : tables_(tables) {}

    std::optional<std::string> levelForEvent(const std::string& event, const std::string& group) const;
    bool includesGroup(const std::string& group) const;
    bool areLogParametersValidForEvent(const platform::Dictionary& parameters, const std::string& event,
                                       const std::string& group) const;
    // "chart_" pages are made from chart identifiers, so they count as page names unlisted.
    bool isSpecialValue(const platform::Value& value, const std::string& enumName) const;
    std::map<std::string, std::string> parametersCorrespondingToCodes(const std::set<std::string>& codes,
                                                                      const std::string& event, const std::string& group) const;
    // An enumeration's values in schema order, nullptr when the group has none of that name.
    const std::vector<std::string>* enumerationValues(const std::string& name, const std::string& group) const;

private:
    const Tables& tables_;
};
