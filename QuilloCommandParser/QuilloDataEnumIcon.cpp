#include "QuilloCommandParser/QuilloDataEnumIcon.h"

const QuilloDataEnum& QuilloDataEnumIcon::descriptor() {
    static const QuilloDataEnumIcon descriptor(
        {{"None", 0}, {"Neutral", 1}, {"Happy", 2}, {"Sad", 3}, {"Angry", 4}, {"Coffee", 5}});
    return descriptor;
}
