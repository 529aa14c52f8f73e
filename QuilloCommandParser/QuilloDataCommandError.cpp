#include "QuilloCommandParser/QuilloDataCommandError.h"

const QuilloClass& QuilloDataCommandError::classDescriptor() {
    static const QuilloClassOf<QuilloDataCommandError> descriptor(
        "QuilloDataCommandError", &QuilloData::classDescriptor(),
        {
            QuilloField::make("errorMessage", &QuilloDataCommandError::setErrorMessage),
            QuilloField::make("expectedCommandKind", &QuilloDataCommandError::setExpectedCommandKind),
            QuilloField::make("errorType", &QuilloDataCommandError::setErrorType),
        },
        [] {
            QuilloClassHooks hooks;
            hooks.commandKey = "ErrorType";
            return hooks;
        }());
    return descriptor;
}
