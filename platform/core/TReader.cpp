#include "TReader.h"

#include <cctype>
#include <limits>
#include <map>
#include <memory>

#include "Exception.h"
#include "StandardControls.h"
#include "TComponent.h"
#include "TControl.h"
#include "TPublishedTable.h"
#include "TWinControl.h"

namespace {
constexpr int kMaxNesting = 64;

std::map<String, String>& Resources() {
    static std::map<String, String> resources;
    return resources;
}

std::map<String, TComponentFactory>& Classes() {
    static std::map<String, TComponentFactory> classes;
    return classes;
}

bool IsIdentStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool IsIdentChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}
bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

void Collect(TComponent& owner, std::vector<TComponent*>& out) {
    for (int i = 0; i < owner.ComponentCount(); ++i) {
        out.push_back(owner.Components(i));
        Collect(*owner.Components(i), out);
    }
}
}  // namespace

struct TReader::Token {
    enum class Kind { End, Ident, Integer, String, Symbol } kind = Kind::End;
    String text;
    long long integer = 0;
    char symbol = 0;
    int line = 1;
};

struct TReader::Fixup {
    String name;
    int line;
    std::function<void(TComponent&)> apply;
};

void RegisterFormResource(const String& className, std::string_view text) {
    Resources()[className] = String(text);
}

std::string_view FindFormResource(const String& className) {
    auto found = Resources().find(className);
    if (found == Resources().end())
        throw EReadError("Resource " + className + " not found");
    return found->second;
}

void RegisterClass(const String& className, TComponentFactory factory) {
    Classes()[className] = factory;
}

TComponentFactory FindClass(const String& className) {
    RegisterStandardControls();
    auto found = Classes().find(className);
    return found != Classes().end() ? found->second : nullptr;
}

void ReadComponentResource(TComponent& root, const String& className, TPublishedTable& published) {
    TReader reader(FindFormResource(className), className + " form description", published);
    reader.ReadRoot(root);
}

TReader::TReader(std::string_view text, String sourceName, TPublishedTable& published)
    : text_(text), source_(std::move(sourceName)), published_(published), token_(std::make_unique<Token>()) {}

TReader::~TReader() = default;

void TReader::ReadRoot(TComponent& root) {
    root.BeginLoading();
    Next();
    ReadObject(root, nullptr, 0);
    if (token_->kind != Token::Kind::End)
        Fail("text after the final 'end'");
    ResolveFixups(root);
    CheckFields();
}

void TReader::ReadObject(TComponent& root, TComponent* container, int depth) {
    if (depth > kMaxNesting)
        Fail("objects nested more than " + IntToStr(kMaxNesting) + " deep");
    if (!PeekIdent("object"))
        Fail("'object' expected");
    Next();
    const int line = token_->line;
    const String name = ExpectIdent("an object name");
    Expect(':');
    const String className = ExpectIdent("a class name");

    TComponent* component = &root;
    if (container == nullptr) {
        if (className != root.ClassName())
            FailAt(line, "the description is of class " + className + ", not " + root.ClassName());
        root.SetName(name);
    } else {
        if (root.FindComponent(name) != nullptr || name == root.Name())
            FailAt(line, "a component named '" + name + "' already exists");
        TComponentFactory factory = FindClass(className);
        if (factory == nullptr)
            FailAt(line, "class " + className + " is not registered");
        component = factory(&root);
        component->SetName(name);
        component->BeginLoading();
        if (auto* control = dynamic_cast<TControl*>(component)) {
            auto* parent = dynamic_cast<TWinControl*>(container);
            if (parent == nullptr)
                FailAt(line, container->Name() + " cannot hold the control " + name);
            control->SetParent(parent);
        }
        if (published_.HasField(name) && !published_.BindField(name, component))
            FailAt(line, "the field " + name + " does not hold a " + className);
    }

    while (!PeekIdent("end")) {
        if (token_->kind == Token::Kind::End)
            Fail("'end' expected for " + name);
        if (PeekIdent("object")) {
            ReadObject(root, component, depth + 1);
        } else {
            ReadProperty(*component);
        }
    }
    Next();
}

void TReader::ReadProperty(TComponent& component) {
    const int line = token_->line;
    propertyLine_ = line;
    String name = ExpectIdent("a property name");
    while (token_->kind == Token::Kind::Symbol && token_->symbol == '.') {
        Next();
        name += '.';
        name += ExpectIdent("a property name after '.'");
    }
    Expect('=');
    const TPropertyValue value = ReadValue();
    try {
        if (!component.SetProperty(name, value, *this))
            FailAt(line, component.ClassName() + " has no property '" + name + "'");
    } catch (const EReadError& error) {
        if (error.Message().rfind(source_, 0) == 0)
            throw;
        FailAt(line, name + ": " + error.Message());
    } catch (const Exception& error) {
        FailAt(line, name + ": " + error.Message());
    }
}

TPropertyValue TReader::ReadValue() {
    TPropertyValue value;
    switch (token_->kind) {
        case Token::Kind::Integer:
            value.kind = TPropertyValue::Kind::Integer;
            value.integer = token_->integer;
            Next();
            return value;
        case Token::Kind::String:
            value.kind = TPropertyValue::Kind::String;
            value.text = ReadString();
            return value;
        case Token::Kind::Ident:
            value.kind = TPropertyValue::Kind::Ident;
            value.text = token_->text;
            Next();
            return value;
        case Token::Kind::Symbol:
            if (token_->symbol == '[') {
                value.kind = TPropertyValue::Kind::Set;
                Next();
                while (!(token_->kind == Token::Kind::Symbol && token_->symbol == ']')) {
                    value.items.push_back(ExpectIdent("a set member"));
                    if (token_->kind == Token::Kind::Symbol && token_->symbol == ',') {
                        Next();
                        if (token_->kind == Token::Kind::Symbol && token_->symbol == ']')
                            Fail("set member expected after ','");
                    } else if (!(token_->kind == Token::Kind::Symbol && token_->symbol == ']')) {
                        Fail("',' or ']' expected in a set");
                    }
                }
                Next();
                return value;
            }
            break;
        case Token::Kind::End:
            break;
    }
    Fail("a value expected");
}

// Adjacent string pieces join, and a '+' joins a string with the next one.
String TReader::ReadString() {
    String text = token_->text;
    Next();
    for (;;) {
        if (token_->kind == Token::Kind::String) {
            text += token_->text;
            Next();
        } else if (token_->kind == Token::Kind::Symbol && token_->symbol == '+') {
            Next();
            if (token_->kind != Token::Kind::String)
                Fail("a string expected after '+'");
        } else {
            return text;
        }
    }
}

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
    fixups_.push_back({name, propertyLine_, std::move(apply)});
}

void TReader::ResolveFixups(TComponent& root) {
    for (Fixup& fixup : fixups_) {
        TComponent* target = fixup.name == root.Name() ? &root : root.FindComponent(fixup.name);
        if (target == nullptr)
            FailAt(fixup.line, "no component named " + fixup.name);
        try {
            fixup.apply(*target);
        } catch (const Exception& error) {
            FailAt(fixup.line, error.Message());
        }
    }
}

void TReader::CheckFields() {
    const std::vector<String> unbound = published_.UnboundFields();
    if (!unbound.empty())
        FailAt(line_, "the field " + unbound.front() + " has no component");
}

void TReader::NotifyLoaded(TComponent& root) {
    std::vector<TComponent*> owned;
    Collect(root, owned);
    for (TComponent* component : owned)
        component->Loaded();
    // The root goes last: laying it out cascades into every container, now that all are loaded.
    root.Loaded();
}

bool TReader::PeekIdent(std::string_view word) const {
    return token_->kind == Token::Kind::Ident && token_->text == word;
}

String TReader::ExpectIdent(const char* what) {
    if (token_->kind != Token::Kind::Ident)
        Fail(String(what) + " expected");
    String text = token_->text;
    Next();
    return text;
}

void TReader::Expect(char symbol) {
    if (token_->kind != Token::Kind::Symbol || token_->symbol != symbol)
        Fail(String{'\'', symbol, '\''} + " expected");
    Next();
}

void TReader::Fail(const String& message) const {
    FailAt(token_->line, message);
}

void TReader::FailAt(int line, const String& message) const {
    throw EReadError(source_ + ", line " + IntToStr(line) + ": " + message);
}

void TReader::Next() {
    Token& t = *token_;
    // Skip white space and // comments.
    for (;;) {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) {
            if (text_[pos_] == '\n')
                ++line_;
            ++pos_;
        }
        if (text_.compare(pos_, 2, "//") != 0)
            break;
        while (pos_ < text_.size() && text_[pos_] != '\n')
            ++pos_;
    }
    t = Token{};
    t.line = line_;
    if (pos_ >= text_.size())
        return;
    const char c = text_[pos_];

    if (IsIdentStart(c)) {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && IsIdentChar(text_[pos_]))
            ++pos_;
        t.kind = Token::Kind::Ident;
        t.text = String(text_.substr(start, pos_ - start));
        return;
    }
    if (IsDigit(c) || ((c == '-' || c == '+') && pos_ + 1 < text_.size() && IsDigit(text_[pos_ + 1])) ||
        c == '$') {
        const bool negative = c == '-';
        if (c == '-' || c == '+')
            ++pos_;
        const bool hex = text_[pos_] == '$';
        if (hex)
            ++pos_;
        const int base = hex ? 16 : 10;
        unsigned long long value = 0;
        std::size_t digits = 0;
        while (pos_ < text_.size() && std::isxdigit(static_cast<unsigned char>(text_[pos_])) &&
               (hex || IsDigit(text_[pos_]))) {
            const int d = IsDigit(text_[pos_]) ? text_[pos_] - '0' : (std::tolower(text_[pos_]) - 'a' + 10);
            if (value > (std::numeric_limits<unsigned long long>::max() >> 5))
                Fail("number too large");
            value = value * static_cast<unsigned>(base) + static_cast<unsigned>(d);
            ++pos_;
            ++digits;
        }
        if (digits == 0)
            Fail("digits expected");
        if (pos_ < text_.size() && IsIdentChar(text_[pos_]))
            Fail("malformed number");
        if (value > static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
            Fail("number too large");
        t.kind = Token::Kind::Integer;
        t.integer = negative ? -static_cast<long long>(value) : static_cast<long long>(value);
        return;
    }
    if (c == '\'' || c == '#') {
        t.kind = Token::Kind::String;
        // One token holds a run of adjacent quoted pieces and #nnn code points.
        while (pos_ < text_.size() && (text_[pos_] == '\'' || text_[pos_] == '#')) {
            if (text_[pos_] == '#') {
                ++pos_;
                unsigned long code = 0;
                std::size_t digits = 0;
                while (pos_ < text_.size() && IsDigit(text_[pos_]) && digits < 8) {
                    code = code * 10 + static_cast<unsigned long>(text_[pos_++] - '0');
                    ++digits;
                }
                if (digits == 0 || code > 0x10FFFF)
                    Fail("malformed character code");
                AppendUtf8(t.text, static_cast<char32_t>(code));
                continue;
            }
            ++pos_;
            for (;;) {
                if (pos_ >= text_.size() || text_[pos_] == '\n')
                    Fail("unterminated string");
                if (text_[pos_] == '\'') {
                    if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
                        t.text += '\'';
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    break;
                }
                t.text += text_[pos_++];
            }
        }
        return;
    }
    if (c == '=' || c == ':' || c == '.' || c == '[' || c == ']' || c == ',' || c == '+') {
        t.kind = Token::Kind::Symbol;
        t.symbol = c;
        ++pos_;
        return;
    }
    const String shown = std::isprint(static_cast<unsigned char>(c))
                             ? String{'\'', c, '\''}
                             : "byte " + IntToStr(static_cast<unsigned char>(c));
    Fail("unexpected character " + shown);
}
