/*
 * Answers questions about log events from tables looked up by group, then by event or enumeration
 * name. An unknown group or event is an ordinary outcome, reported as an empty result or false.
 * Parameter validation leans on the enumeration lookup, then on the special-value rule for names
 * the tables cannot list.
 */
#include "Classes/analytics/VQDLogSchemaBase.h"

void VQDLogSchemaBase::Tables::addEnumeration(const std::string& group, const std::string& name,
                                              std::vector<std::string> values) {
    Enumeration& e = enumerations[group][name];
    // The set is filled before values is moved from; the other order would leave it empty. Adding
    // the same group and name again replaces both.
    e.members = std::unordered_set<std::string>(values.begin(), values.end());
    e.values = std::move(values);
}

std::optional<std::string> VQDLogSchemaBase::levelForEvent(const std::string& event, const std::string& group) const {
    auto g = tables_.levels.find(group);
    if (g == tables_.levels.end()) return std::nullopt;
    auto e = g->second.find(event);
    if (e == g->second.end()) return std::nullopt;
    return e->second;
}

bool VQDLogSchemaBase::includesGroup(const std::string& group) const { return tables_.levels.contains(group); }

// Checks only the parameters that are present: a missing one is not reported, so an empty
// dictionary passes for a known event. A name the event does not list fails.
bool VQDLogSchemaBase::areLogParametersValidForEvent(const platform::Dictionary& parameters, const std::string& event,
                                                     const std::string& group) const {
    auto g = tables_.parameters.find(group);
    if (g == tables_.parameters.end()) return false;
    auto e = g->second.find(event);
    if (e == g->second.end()) return false;
    for (const auto& [name, value] : parameters) {
        auto entry = e->second.find(name);
        if (entry == e->second.end()) return false;
        const Parameter& p = entry->second;
        if (p.values) {
            bool listed = false;
            for (const auto& allowed : *p.values) listed = listed || value == platform::Value(allowed);
            if (!listed) return false;
        }
        if (p.enumName) {
            const auto* values = enumerationValues(*p.enumName, group);
            // A non-null values pointer proves that both keys exist, so the at() calls cannot
            // throw; the order of the && operands matters.
            bool member =
                value.isString() && values && tables_.enumerations.at(group).at(*p.enumName).members.contains(value.string());
            if (!member && !isSpecialValue(value, *p.enumName)) return false;
        }
    }
    return true;
}

// For instance "chart_12" passes for the enumeration "PageName" but not for another one.
bool VQDLogSchemaBase::isSpecialValue(const platform::Value& value, const std::string& enumName) const {
    return enumName == "PageName" && value.isString() && value.string().starts_with("chart_");
}

std::map<std::string, std::string> VQDLogSchemaBase::parametersCorrespondingToCodes(const std::set<std::string>& codes,
                                                                                    const std::string& event,
                                                                                    const std::string& group) const {
    std::map<std::string, std::string> found;
    auto g = tables_.parameters.find(group);
    if (g == tables_.parameters.end()) return found;
    auto e = g->second.find(event);
    if (e == g->second.end()) return found;
    // Parameters are visited in name order, so if two share a requested code, the later name wins.
    // Codes without a match are left out.
    for (const auto& [name, p] : e->second)
        for (const auto& code : p.codes)
            if (codes.contains(code)) found[code] = name;
    return found;
}

// The pointer leads into the tables and is valid only as long as they are.
const std::vector<std::string>* VQDLogSchemaBase::enumerationValues(const std::string& name, const std::string& group) const {
    auto g = tables_.enumerations.find(group);
    if (g == tables_.enumerations.end()) return nullptr;
    auto e = g->second.find(name);
    return e == g->second.end() ? nullptr : &e->second.values;
}
