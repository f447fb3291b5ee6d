/*
 * Keeps references in the order they were added; Resolve applies them in that order and stops at
 * the first fault.
 */
#include "TFixupList.h"

#include "Exception.h"
#include "TComponent.h"

void TFixupList::Add(const String& name, int line, std::function<void(TComponent&)> apply) {
    fixups_.push_back({name, line, std::move(apply)});
}

// The list is not emptied, so a second call would apply the references again.
void TFixupList::Resolve(TComponent& root, const String& sourceName) {
    for (Fixup& fixup : fixups_) {
        TComponent* target = fixup.name == root.Name() ? &root : root.FindComponent(fixup.name);
        if (target == nullptr)
            throw EReadError(sourceName, fixup.line, "no component named " + fixup.name);
        try {
            fixup.apply(*target);
        } catch (const Exception& error) {
            throw EReadError(sourceName, fixup.line, error.Message());
        }
    }
}
