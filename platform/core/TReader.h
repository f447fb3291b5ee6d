#pragma once

#include <functional>
#include <string_view>

#include "Events.h"
#include "SysUtils.h"
#include "TFixupList.h"
#include "TFormLexer.h"
#include "TPropertyValue.h"

class TComponent;
class TPublishedTable;

// Reads a form description: a tree of objects, each with a name, a class, property assignments and
// nested objects.
//
//   object Form1: TForm1
//     Caption = 'Form1'          strings in quotes ('' for a quote, #nnn for a code point)
//     Font.Height = -11          integers, also $hex
//     OnShow = FormShow          identifiers: names of constants, components and handler methods
//     Font.Style = []            sets of identifiers
//     object Panel1: TPanel      a nested object is owned by the root and parented by its container
//     end
//   end
//
// Every fault raises EReadError carrying the source and the line; nothing is skipped.
class TReader {
public:
    TReader(std::string_view text, String sourceName, TPublishedTable& published);

    // Reads the whole description into `root`, whose class must be the one the description names.
    void ReadRoot(TComponent& root);

    // Used by property setters. Line() is the line of the property being read.
    int Line() const { return propertyLine_; }
    TNotifyEvent NotifyMethod(const String& name) const;
    TMouseWheelEvent MouseWheelMethod(const String& name) const;
    // Applies `apply` to the component named `name` once the whole description has been read.
    void AddFixup(const String& name, std::function<void(TComponent&)> apply);

    // Ends the loading state: what `root` owns in creation order, then `root`.
    static void NotifyLoaded(TComponent& root);

private:
    void ReadObject(TComponent& root, TComponent* container, int depth);
    TComponent* CreateChild(TComponent& root, TComponent& container, const String& name,
                            const String& className, int line);
    void ReadProperty(TComponent& component);
    TPropertyValue ReadValue();
    std::vector<String> ReadSet();
    String ReadString();
    void CheckFields();

    TFormLexer lexer_;
    TPublishedTable& published_;
    int propertyLine_ = 1;
    TFixupList fixups_;
};

// Builds `root` from the description registered under `className`.
void ReadComponentResource(TComponent& root, const String& className, TPublishedTable& published);
