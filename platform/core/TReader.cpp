/*
 * Turns the text of a form description into a tree of live components by recursive descent. The
 * reading methods share one rule: each starts with the lexer on the first token of its construct
 * and leaves it on the token after the last. ReadObject creates a component, then hands its
 * properties to SetProperty and its nested objects to itself. References to other components wait
 * in fixups_ until the tree is complete, after which the published fields are checked.
 * NotifyLoaded is a separate step that must follow ReadRoot.
 */
#include "TReader.h"

#include <vector>

#include "ClassRegistry.h"
#include "Exception.h"
#include "FormResources.h"
#include "TComponent.h"
#include "TControl.h"
#include "TPublishedTable.h"
#include "TWinControl.h"

namespace {
// Bounds the recursion of ReadObject. The root is at depth 0, so depth 64 is still read and depth
// 65 fails.
constexpr int kMaxNesting = 64;

// Lists each component before the ones it owns, at every level.
void Collect(TComponent& owner, std::vector<TComponent*>& out) {
    for (int i = 0; i < owner.ComponentCount(); ++i) {
        out.push_back(owner.Components(i));
        Collect(*owner.Components(i), out);
    }
}
}  // namespace

void ReadComponentResource(TComponent& root, const String& className, TPublishedTable& published) {
    TReader reader(FindFormResource(className), className + " form description", published);
    reader.ReadRoot(root);
}

TReader::TReader(std::string_view text, String sourceName, TPublishedTable& published)
    : lexer_(text, std::move(sourceName)), published_(published) {}

// The first Next loads the token that ReadObject expects. Fixups are resolved only after the last
// object, because a property may name a component that is declared further down.
void TReader::ReadRoot(TComponent& root) {
    root.BeginLoading();
    lexer_.Next();
    ReadObject(root, nullptr, 0);
    if (lexer_.Token().kind != TFormToken::Kind::End)
        lexer_.Fail("text after the final 'end'");
    fixups_.Resolve(root, lexer_.SourceName());
    CheckFields();
}

void TReader::ReadObject(TComponent& root, TComponent* container, int depth) {
    if (depth > kMaxNesting)
        lexer_.Fail("objects nested more than " + IntToStr(kMaxNesting) + " deep");
    if (!lexer_.Token().IsIdent("object"))
        lexer_.Fail("'object' expected");
    lexer_.Next();
    // Kept because the lexer will have moved on by the time a fault in the name or class is found.
    const int line = lexer_.Token().line;
    const String name = lexer_.ExpectIdent("an object name");
    lexer_.Expect(':');
    const String className = lexer_.ExpectIdent("a class name");

    TComponent* component = &root;
    if (container == nullptr) {
        // The root already exists, so its class is only compared; nested objects are created from
        // theirs.
        if (className != root.ClassName())
            lexer_.FailAt(line, "the description is of class " + className + ", not " + root.ClassName());
        root.SetName(name);
    } else {
        component = CreateChild(root, *container, name, className, line);
    }

    while (!lexer_.Token().IsIdent("end")) {
        if (lexer_.Token().kind == TFormToken::Kind::End)
            lexer_.Fail("'end' expected for " + name);
        if (lexer_.Token().IsIdent("object")) {
            ReadObject(root, component, depth + 1);
        } else {
            ReadProperty(*component);
        }
    }
    lexer_.Next();
}

// A nested object: owned by the root, parented by its container when it is a control, and stored in
// the form's field of its name when there is one.
TComponent* TReader::CreateChild(TComponent& root, TComponent& container, const String& name,
                                 const String& className, int line) {
    // All nested objects are owned by the root whatever their depth, so a name must be unique in
    // the whole description, the root's own included.
    if (root.FindComponent(name) != nullptr || name == root.Name())
        lexer_.FailAt(line, "a component named '" + name + "' already exists");
    TComponentFactory factory = FindClass(className);
    if (factory == nullptr)
        lexer_.FailAt(line, "class " + className + " is not registered");
    TComponent* component = factory(&root);
    component->SetName(name);
    // Loading begins before the component gets its parent and properties, so that it is already in
    // that state when they arrive.
    component->BeginLoading();
    // Only controls need a windowed container; other components are just owned by the root.
    if (auto* control = dynamic_cast<TControl*>(component)) {
        auto* parent = dynamic_cast<TWinControl*>(&container);
        if (parent == nullptr)
            lexer_.FailAt(line, container.Name() + " cannot hold the control " + name);
        control->SetParent(parent);
    }
    // A name without a field is accepted. Only a field whose type does not fit the component is a
    // fault, hence the two calls.
    if (published_.HasField(name) && !published_.BindField(name, component))
        lexer_.FailAt(line, "the field " + name + " does not hold a " + className);
    return component;
}

void TReader::ReadProperty(TComponent& component) {
    const int line = lexer_.Token().line;
    propertyLine_ = line;
    String name = lexer_.ExpectIdent("a property name");
    // A dotted name stays one string: Font.Height reaches the component as "Font.Height", and the
    // component sorts out the parts.
    while (lexer_.Token().IsSymbol('.')) {
        lexer_.Next();
        name += '.';
        name += lexer_.ExpectIdent("a property name after '.'");
    }
    lexer_.Expect('=');
    // The value is read to its end before the setter runs, so errors below use the saved line and
    // not the lexer's.
    const TPropertyValue value = ReadValue();
    try {
        if (!component.SetProperty(name, value, *this))
            lexer_.FailAt(line, component.ClassName() + " has no property '" + name + "'");
    } catch (const EReadError& error) {
        // A fault the reader found itself already says where; a setter's is the property's.
        if (error.HasLocation())
            throw;
        lexer_.FailAt(line, name + ": " + error.Message());
    } catch (const Exception& error) {
        // Other exceptions from a setter are reported against the same property and line.
        lexer_.FailAt(line, name + ": " + error.Message());
    }
}

TPropertyValue TReader::ReadValue() {
    const TFormToken& token = lexer_.Token();
    TPropertyValue value;
    switch (token.kind) {
        case TFormToken::Kind::Integer:
            value.kind = TPropertyValue::Kind::Integer;
            value.integer = token.integer;
            lexer_.Next();
            return value;
        case TFormToken::Kind::String:
            value.kind = TPropertyValue::Kind::String;
            value.text = ReadString();
            return value;
        case TFormToken::Kind::Ident:
            value.kind = TPropertyValue::Kind::Ident;
            // The text is copied before Next moves the lexer past the token.
            value.text = token.text;
            lexer_.Next();
            return value;
        case TFormToken::Kind::Symbol:
            if (token.symbol != '[')
                break;
            value.kind = TPropertyValue::Kind::Set;
            value.items = ReadSet();
            return value;
        case TFormToken::Kind::End:
            break;
    }
    // The end of the text and any symbol other than '[' arrive here.
    lexer_.Fail("a value expected");
}

// [a, b, c], or [] for none.
std::vector<String> TReader::ReadSet() {
    std::vector<String> items;
    lexer_.Next();
    while (!lexer_.Token().IsSymbol(']')) {
        items.push_back(lexer_.ExpectIdent("a set member"));
        // A comma must be followed by another member, so [a, b] passes while [a, b,] and [a b]
        // fail.
        if (lexer_.Token().IsSymbol(',')) {
            lexer_.Next();
            if (lexer_.Token().IsSymbol(']'))
                lexer_.Fail("set member expected after ','");
        } else if (!lexer_.Token().IsSymbol(']')) {
            lexer_.Fail("',' or ']' expected in a set");
        }
    }
    lexer_.Next();
    return items;
}

// Adjacent string pieces join, and a '+' joins a string with the next one.
String TReader::ReadString() {
    String text = lexer_.Token().text;
    lexer_.Next();
    // After a '+' the string is only checked for, and the next round appends it. Both 'ab' 'cd'
    // and 'ab' + 'cd' give abcd.
    for (;;) {
        if (lexer_.Token().kind == TFormToken::Kind::String) {
            text += lexer_.Token().text;
            lexer_.Next();
        } else if (lexer_.Token().IsSymbol('+')) {
            lexer_.Next();
            if (lexer_.Token().kind != TFormToken::Kind::String)
                lexer_.Fail("a string expected after '+'");
        } else {
            return text;
        }
    }
}

// The second lookup only chooses the message: a method that exists with another signature is
// reported differently from an unknown name. MouseWheelMethod mirrors this.
TNotifyEvent TReader::NotifyMethod(const String& name) const {
    if (const TNotifyEvent* event = published_.NotifyMethod(name))
        return *event;
    if (published_.MouseWheelMethod(name) != nullptr)
        throw EReadError("the method " + name + " does not fit a notification event");
    throw EReadError("no handler method named " + name);
}

TMouseWheelEvent TReader::MouseWheelMethod(const String& name) const {
    if (const TMouseWheelEvent* event = published_.MouseWheelMethod(name))
        return *event;
    if (published_.NotifyMethod(name) != nullptr)
        throw EReadError("the method " + name + " does not fit a mouse wheel event");
    throw EReadError("no handler method named " + name);
}

void TReader::AddFixup(const String& name, std::function<void(TComponent&)> apply) {
    // The lexer is already past the value, possibly on a later line; the fault is the property's.
    fixups_.Add(name, propertyLine_, std::move(apply));
}

// Every registered field must have received a component. Only the first one left over is named, in
// registration order.
void TReader::CheckFields() {
    const std::vector<String> unbound = published_.UnboundFields();
    if (!unbound.empty())
        lexer_.FailAt(lexer_.Line(), "the field " + unbound.front() + " has no component");
}

// The list is complete before the first Loaded runs, so components created by a Loaded handler are
// not visited.
void TReader::NotifyLoaded(TComponent& root) {
    std::vector<TComponent*> owned;
    Collect(root, owned);
    for (TComponent* component : owned)
        component->Loaded();
    // The root goes last: laying it out cascades into every container, now that all are loaded.
    root.Loaded();
}
