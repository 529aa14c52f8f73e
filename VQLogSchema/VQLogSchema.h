#pragma once

#include "platform/foundation/Value.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// The SDK's description of its analytics events: each event's level, its parameters in order and
// the strings a closed parameter may take. It stands alone: the event classes do not consult it.
class VQLogSchema {
public:
    struct Parameter {
        std::vector<std::string> codes; // "ga1", "ga2", "ga3", or "" for none
        std::optional<std::string> enumName;
        std::optional<std::vector<std::string>> values;
    };
    struct Enumeration {
        std::vector<std::string> values; // in schema order
        std::unordered_set<std::string> members;
    };
    // Built once per process and never changed; each keyed by group name first.
    struct Tables {
        std::unordered_map<std::string, std::unordered_map<std::string, std::string>> levels;
        std::unordered_map<std::string, std::map<std::string, Enumeration>> enumerations;
        std::unordered_map<std::string, std::unordered_map<std::string, std::map<std::string, Parameter>>> parameters;

        void addEnumeration(const std::string& group, const std::string& name, std::vector<std::string> values);
    };

    // The shared instance lives until the process ends: it holds nothing but the shared tables.
    static std::shared_ptr<VQLogSchema> sharedVQLogSchema();

    std::optional<std::string> levelForEvent(const std::string& event, const std::string& group) const;
    bool areLogParametersValidForEvent(const platform::Dictionary& parameters, const std::string& event,
                                       const std::string& group) const;
    bool isSpecialValue(const platform::Value& value, const std::string& enumName) const;
    bool includesGroup(const std::string& group) const;
    std::map<std::string, std::string> parametersCorrespondingToCodes(const std::set<std::string>& codes,
                                                                      const std::string& event, const std::string& group) const;

    // Read access to the tables: an enumeration's values, or an event's parameter; nullptr when absent.
    const std::vector<std::string>* enumerationValues(const std::string& name, const std::string& group) const;
    const Parameter* parameter(const std::string& name, const std::string& event, const std::string& group) const;

private:
    static const Tables& tables(); // generated from the schema's list
    const std::map<std::string, Parameter>* eventParameters(const std::string& event, const std::string& group) const;
};
