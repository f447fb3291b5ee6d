/*
 * Keeps one process-wide table from class name to factory, where registering a name again replaces
 * its factory.
 */
#include "ClassRegistry.h"

#include <map>

#include "StandardControls.h"

namespace {
std::map<String, TComponentFactory>& Classes() {
    // Built on first call, so registration can already run during static initialisation.
    static std::map<String, TComponentFactory> classes;
    return classes;
}
}  // namespace

void RegisterClass(const String& className, TComponentFactory factory) {
    Classes()[className] = factory;
}

TComponentFactory FindClass(const String& className) {
    RegisterStandardControls();
    auto found = Classes().find(className);
    return found != Classes().end() ? found->second : nullptr;
}
