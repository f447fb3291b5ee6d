/*
 * Lets a form register its fields and handler methods under names, so that TReader can connect
 * them while it reads a description. Templates check the types at registration and wrap each
 * member in a std::function, which lets entries for different classes share one list. Registration
 * has to come before reading, and the form must outlive the table's use, since the wrappers hold
 * references and pointers into it.
 */
#pragma once

#include <functional>
#include <vector>

#include "Events.h"
#include "SysUtils.h"

class TComponent;

// The fields and handler methods of a form that its description may bind by name.
class TPublishedTable {
public:
    template <class T>
    TPublishedTable& Field(const String& name, T*& field) {
        // The field is captured by reference, so binding writes straight into the form. A failed
        // cast, or a null component, leaves the field as it was.
        fields_.push_back({name,
                           [&field](TComponent* c) {
                               auto* typed = dynamic_cast<T*>(c);
                               if (typed != nullptr)
                                   field = typed;
                               return typed != nullptr;
                           },
                           false});
        return *this;
    }

    // The method's signature picks the overload, and with it the list that the name goes into.
    template <class C>
    TPublishedTable& Method(const String& name, C* self, void (C::*method)(TObject*)) {
        notifyMethods_.push_back({name, [self, method](TObject* sender) { (self->*method)(sender); }});
        return *this;
    }

    template <class C>
    TPublishedTable& Method(const String& name, C* self,
                            void (C::*method)(TObject*, TShiftState, int, TPoint, bool&)) {
        wheelMethods_.push_back({name, [self, method](TObject* s, TShiftState sh, int d, TPoint p, bool& h) {
                                     (self->*method)(s, sh, d, p, h);
                                 }});
        return *this;
    }

    bool HasField(const String& name) const;
    // Stores the component in the field of that name; false when its class does not fit the field.
    bool BindField(const String& name, TComponent* component);
    std::vector<String> UnboundFields() const;

    const TNotifyEvent* NotifyMethod(const String& name) const;
    const TMouseWheelEvent* MouseWheelMethod(const String& name) const;

private:
    struct FieldEntry {
        String name;
        std::function<bool(TComponent*)> bind;
        bool bound;
    };
    // One template serves both event types, while separate vectors let the reader tell a missing
    // method from one with the wrong signature.
    template <class Event>
    struct MethodEntry {
        String name;
        Event event;
    };

    std::vector<FieldEntry> fields_;
    std::vector<MethodEntry<TNotifyEvent>> notifyMethods_;
    std::vector<MethodEntry<TMouseWheelEvent>> wheelMethods_;
};
