/*
 * Describes a class with one Text field, templateName, and a command key.
 */
#include "QuilloCommandParser/QuilloDataTemplate.h"

const QuilloClass& QuilloDataTemplate::classDescriptor() {
    static const QuilloClassOf<QuilloDataTemplate> descriptor(
        "QuilloDataTemplate", &QuilloData::classDescriptor(),
        {
            QuilloField::make("templateName", &QuilloDataTemplate::setTemplateName),
        },
        [] {
            QuilloClassHooks hooks;
            // Capitalised, unlike the field name templateName; the two strings are set separately.
            hooks.commandKey = "TemplateName";
            return hooks;
        }());
    return descriptor;
}
