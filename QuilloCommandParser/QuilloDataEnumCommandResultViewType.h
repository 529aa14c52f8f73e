#pragma once

#include "QuilloCommandParser/QuilloDataEnum.h"

// The view types of a command result.
class VQ_EXPORT QuilloDataEnumCommandResultViewType : public QuilloDataEnum {
public:
    using QuilloDataEnum::QuilloDataEnum;

    static const QuilloDataEnum& descriptor();
    static std::int64_t valueForString(const std::string& text) { return descriptor().value(text); }
};
