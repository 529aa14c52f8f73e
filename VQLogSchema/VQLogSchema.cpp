/*
 * Looks up a fixed set of analytics tables to answer what level an event has, which parameters it
 * takes and whether a set of values fits them. Every query reads tables(), finds the group first
 * and then the event or enumeration inside it, and reports an unknown name as an empty result. The
 * pointers handed out point into those shared tables, so callers neither free nor copy them.
 */
#include "VQLogSchema/VQLogSchema.h"

void VQLogSchema::Tables::addEnumeration(const std::string& group, const std::string& name, std::vector<std::string> values) {
    Enumeration& e = enumerations[group][name];
    // The set copies the strings before values is moved away; in the other order it would be built
    // from a moved-from vector. Adding the same group and name again replaces both.
    e.members = std::unordered_set<std::string>(values.begin(), values.end());
    e.values = std::move(values);
}

std::shared_ptr<VQLogSchema> VQLogSchema::sharedVQLogSchema() {
    static const auto shared = std::make_shared<VQLogSchema>();
    return shared;
}

std::optional<std::string> VQLogSchema::levelForEvent(const std::string& event, const std::string& group) const {
    auto g = tables().levels.find(group);
    if (g == tables().levels.end()) return std::nullopt;
    auto e = g->second.find(event);
    if (e == g->second.end()) return std::nullopt;
    return e->second;
}

// A group counts as known when it has an entry in the level table; the parameter and enumeration
// tables are not asked.
bool VQLogSchema::includesGroup(const std::string& group) const { return tables().levels.contains(group); }

const std::map<std::string, VQLogSchema::Parameter>* VQLogSchema::eventParameters(const std::string& event,
                                                                                  const std::string& group) const {
    auto g = tables().parameters.find(group);
    if (g == tables().parameters.end()) return nullptr;
    auto e = g->second.find(event);
    return e == g->second.end() ? nullptr : &e->second;
}

// Checks the parameters that were passed, not the ones left out: an empty dictionary passes for a
// known event. A parameter with neither listed values nor an enumeration takes any value.
bool VQLogSchema::areLogParametersValidForEvent(const platform::Dictionary& parameters, const std::string& event,
                                                const std::string& group) const {
    const auto* specifications = eventParameters(event, group);
    if (!specifications) return false;
    for (const auto& [name, value] : parameters) {
        auto entry = specifications->find(name);
        if (entry == specifications->end()) return false;
        const Parameter& p = entry->second;
        // A list of values takes precedence; the enumeration is consulted just when there is no
        // list.
        if (p.values) {
            bool listed = false;
            for (const auto& allowed : *p.values) listed = listed || value == platform::Value(allowed);
            if (!listed) return false;
        } else if (p.enumName) {
            // A null result here also guards the at() calls below, which would throw for an
            // unknown group or enumeration.
            const auto* values = enumerationValues(*p.enumName, group);
            bool member =
                values && value.isString() && tables().enumerations.at(group).at(*p.enumName).members.contains(value.string());
            if (!member && !isSpecialValue(value, *p.enumName)) return false;
        }
    }
    return true;
}

// Lets generated names through that no list could hold: "chart_7" passes for PageName though it is
// not a member.
bool VQLogSchema::isSpecialValue(const platform::Value& value, const std::string& enumName) const {
    return enumName == "PageName" && value.isString() && value.string().starts_with("chart_");
}

std::map<std::string, std::string> VQLogSchema::parametersCorrespondingToCodes(const std::set<std::string>& codes,
                                                                               const std::string& event,
                                                                               const std::string& group) const {
    // When two parameters carry the same code, the one later in name order wins.
    std::map<std::string, std::string> found;
    const auto* specifications = eventParameters(event, group);
    if (!specifications) return found;
    for (const auto& [name, p] : *specifications)
        for (const auto& code : p.codes)
            if (codes.contains(code)) found[code] = name;
    return found;
}

const std::vector<std::string>* VQLogSchema::enumerationValues(const std::string& name, const std::string& group) const {
    auto g = tables().enumerations.find(group);
    if (g == tables().enumerations.end()) return nullptr;
    auto e = g->second.find(name);
    return e == g->second.end() ? nullptr : &e->second.values;
}

const VQLogSchema::Parameter* VQLogSchema::parameter(const std::string& name, const std::string& event,
                                                     const std::string& group) const {
    const auto* specifications = eventParameters(event, group);
    if (!specifications) return nullptr;
    auto found = specifications->find(name);
    return found == specifications->end() ? nullptr : &found->second;
}
