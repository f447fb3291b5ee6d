#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "Events.h"
#include "SysUtils.h"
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
// Every fault raises EReadError naming the line; nothing is skipped.
class TReader {
public:
    TReader(std::string_view text, String sourceName, TPublishedTable& published);
    ~TReader();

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
    struct Token;
    struct Fixup;

    void ReadObject(TComponent& root, TComponent* container, int depth);
    void ReadProperty(TComponent& component);
    TPropertyValue ReadValue();
    String ReadString();
    void ResolveFixups(TComponent& root);
    void CheckFields();

    void Next();
    bool PeekIdent(std::string_view word) const;
    String ExpectIdent(const char* what);
    void Expect(char symbol);
    [[noreturn]] void Fail(const String& message) const;
    [[noreturn]] void FailAt(int line, const String& message) const;

    std::string_view text_;
    String source_;
    TPublishedTable& published_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int propertyLine_ = 1;
    std::unique_ptr<Token> token_;
    std::vector<Fixup> fixups_;
};

// Builds `root` from the description registered under `className`.
void ReadComponentResource(TComponent& root, const String& className, TPublishedTable& published);

// Descriptions are registered under their form's class name; registering again replaces the text.
void RegisterFormResource(const String& className, std::string_view text);
std::string_view FindFormResource(const String& className);

// Component classes a description may name.
using TComponentFactory = TComponent* (*)(TComponent* owner);
void RegisterClass(const String& className, TComponentFactory factory);
TComponentFactory FindClass(const String& className);

template <class T>
void RegisterClass(const String& className) {
    RegisterClass(className, [](TComponent* owner) -> TComponent* { return new T(owner); });
}
