#pragma once

#include "QuilloCommandParser/QuilloDataEnum.h"

// Where a response was made.
class VQ_EXPORT QuilloDataEnumQuilloServerLocalOrRemote : public QuilloDataEnum {
public:
    using QuilloDataEnum::QuilloDataEnum;

    static const QuilloDataEnum& descriptor();
    static std::int64_t valueForString(const std::string& text) { return descriptor().value(text); }
};
