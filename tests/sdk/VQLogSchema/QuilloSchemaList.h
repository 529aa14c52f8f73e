#pragma once

#include "platform/foundation/JSONSerialization.h"

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

// The list the SDK's schema, arrays and event classes are generated from, read on its own.
struct QuilloSchemaList {
    struct Event {
        std::vector<std::string> names;                         // parameters, in order
        std::map<std::string, std::string> fixed;               // those the class fixes
        std::map<std::string, std::vector<std::string>> values; // closed lists of their own
    };
    std::map<std::string, std::vector<std::string>> enumerations;
    std::map<std::string, Event> events;

    static QuilloSchemaList read() {
        std::ifstream in(VARNELLO_SOURCE_DIR "/resources/QuilloLogSchema.json", std::ios::binary);
        platform::Data data{std::istreambuf_iterator<char>(in), {}};
        auto json = platform::JSONSerialization::JSONObjectWithData(data);
        QuilloSchemaList list;
        if (!json) return list;
        const auto& group = json.value()["groups"].array().front();
        for (const auto& e : group["enumerations"].array()) list.enumerations[e["name"].string()] = strings(e["values"]);
        for (const auto& event : group["events"].array()) {
            Event& listed = list.events[event["name"].string()];
            for (const auto& p : event["parameters"].array()) {
                const std::string name = p["name"].string();
                listed.names.push_back(name);
                if (p.dictionary().contains("fixed")) listed.fixed[name] = p["fixed"].string();
                if (p.dictionary().contains("values")) listed.values[name] = strings(p["values"]);
            }
        }
        return list;
    }

private:
    static std::vector<std::string> strings(const platform::Value& array) {
        std::vector<std::string> out;
        for (const auto& v : array.array()) out.push_back(v.string());
        return out;
    }
};

} // namespace testsupport
