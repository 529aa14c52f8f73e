#pragma once

#include "QuilloCommandParser/QuilloDataEnum.h"

// The format version of a response; the binder reads 1.0 as "10".
class VQ_EXPORT QuilloDataEnumQuilloServerFormatVersion : public QuilloDataEnum {
public:
    using QuilloDataEnum::QuilloDataEnum;

    static const QuilloDataEnum& descriptor();
    static std::int64_t valueForString(const std::string& text) { return descriptor().value(text); }
};
