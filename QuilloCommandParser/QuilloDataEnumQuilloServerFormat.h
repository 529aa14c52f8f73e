#pragma once

#include "QuilloCommandParser/QuilloDataEnum.h"

// The format of a response.
class VQ_EXPORT QuilloDataEnumQuilloServerFormat : public QuilloDataEnum {
public:
    using QuilloDataEnum::QuilloDataEnum;

    static const QuilloDataEnum& descriptor();
    static std::int64_t valueForString(const std::string& text) { return descriptor().value(text); }
};
