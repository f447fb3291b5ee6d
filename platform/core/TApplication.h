#pragma once

#include <functional>
#include <new>
#include <vector>

#include "Exception.h"
#include "TComponent.h"

class TCustomForm;

// The application object: owns the forms, runs the message loop and shows failures.
class TApplication : public TComponent {
public:
    explicit TApplication(TComponent* owner);
    ~TApplication() override;

    String ClassName() const override { return "TApplication"; }

    // Runs the registered start-up procedure (InitProc), if there is one.
    void Initialize();

    // Creates a form owned by the application. `reference` receives the instance before it is built,
    // so code run while building can reach it, and is set back to null when building fails. The first
    // form created becomes the main form.
    template <class TFormClass>
    void CreateForm(TFormClass*& reference);

    // Shows the main form and processes messages until the application terminates.
    void Run();
    void Terminate();
    bool Terminated() const { return terminated_; }

    TCustomForm* MainForm() const { return mainForm_; }
    const String& Title() const { return title_; }
    void SetTitle(const String& title) { title_ = title; }

    // Shows a failure in the error box under the application's title.
    void ShowException(const Exception* exception);
    // Reports the failure being handled: EAbort silently, an Exception with its message, memory
    // exhaustion (std::bad_alloc) as "Out of memory", anything else with an empty message. Call it only
    // from inside a catch block.
    void HandleException() noexcept;
    // Calls a handler of the program, reporting whatever it raises; nothing escapes.
    template <class Handler>
    void CallHandler(Handler&& handler) noexcept {
        try {
            handler();
        } catch (...) {
            HandleException();
        }
    }

    // Who presents the error box; the window system's by default. Returns the previous presenter.
    using ErrorBoxPresenter = std::function<void(const String& title, const String& message)>;
    ErrorBoxPresenter SetErrorBoxPresenter(ErrorBoxPresenter presenter);

    void FormDestroyed(TCustomForm* form);

private:
    void FormCreated(TCustomForm* form);

    TCustomForm* mainForm_ = nullptr;
    bool terminated_ = false;
    String title_;
    ErrorBoxPresenter presenter_;
};

extern TApplication* Application;
// The start-up procedure Initialize runs; null when none is registered.
extern void (*InitProc)();

// The message as the error box shows it: a full stop is added when the last character of a non-empty
// message has a greater code than the full stop.
String ErrorBoxText(const String& message);
// The default title: the executable's file name without its directory (anything up to the last of
// `separators`), cut at its first ".", with its first character unchanged and the rest in lower case
// (LowerCaseUtf8, the same in every locale).
String TitleFromExecutable(const String& path, const String& separators);

template <class TFormClass>
void TApplication::CreateForm(TFormClass*& reference) {
    void* storage = ::operator new(sizeof(TFormClass));
    // The reference points at storage in which no form has been built yet. It must be set now, because
    // code run while the form is being built may take its address (as the program's own variable),
    // but nothing may use the form through it until the constructor has returned: building a form
    // reads its description and binds its handlers without calling any of them, and makes no window,
    // so no event of the window system can reach the program before then.
    reference = static_cast<TFormClass*>(storage);
    TFormClass* instance = nullptr;
    try {
        instance = new (storage) TFormClass(this);
    } catch (...) {
        reference = nullptr;
        ::operator delete(storage);
        throw;
    }
    FormCreated(instance);
}
