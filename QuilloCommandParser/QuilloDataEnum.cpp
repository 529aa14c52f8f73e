#include "QuilloCommandParser/QuilloDataEnum.h"

#include <algorithm>
#include <cctype>

namespace {

std::string lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

QuilloDataEnum::QuilloDataEnum(Table table) : table_(std::move(table)) {
    for (auto& entry : table_) entry.first = lowered(entry.first);
}

const QuilloDataEnum& QuilloDataEnum::descriptor() {
    static const QuilloDataEnum base;
    return base;
}

std::int64_t QuilloDataEnum::value(const std::string& text) const {
    if (text == "None") return 0;
    std::string key = lowered(text);
    key.erase(std::remove(key.begin(), key.end(), '-'), key.end());
    for (const auto& [name, number] : table_)
        if (name == key) return number;
    return 0;
}
