#pragma once

#include "QuilloCommandParser/QuilloDataEnum.h"

// The status of a response.
class VQ_EXPORT QuilloDataEnumQuilloServerStatus : public QuilloDataEnum {
public:
    using QuilloDataEnum::QuilloDataEnum;

    static const QuilloDataEnum& descriptor();
    static std::int64_t valueForString(const std::string& text) { return descriptor().value(text); }
};
