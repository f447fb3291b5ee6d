/*
 * Carries the program from its start-up procedure through the message loop to its end, and turns
 * exceptions into error boxes. The first form created becomes the main form, which Run needs
 * before it does anything. HandleException sorts the current exception by type and passes it to
 * ShowException, which uses the presenter if one is set and the installed back end otherwise.
 */
#include "TApplication.h"

#include <cctype>
#include <cstdio>
#include <new>

#include "IBackend.h"
#include "TCustomForm.h"

TApplication* Application = nullptr;
void (*InitProc)() = nullptr;

String ErrorBoxText(const String& message) {
    // The cast makes the bytes of non-ASCII characters count as greater than the full stop.
    // "Failed" becomes "Failed.", while "Failed!" stays as it is.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}

String TitleFromExecutable(const String& path) {
    String name = path.substr(path.find_last_of('/') == String::npos ? 0 : path.find_last_of('/') + 1);
    name = name.substr(0, name.find('.'));
    for (std::size_t i = 1; i < name.size(); ++i)
        name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    return name;
}

TApplication::TApplication(TComponent* owner) : TComponent(owner) {
    if (HasBackend())
        title_ = TitleFromExecutable(Backend().ExecutablePath());
}

TApplication::~TApplication() {
    // Forms go first, while the window system is still there to take their windows down.
    DestroyComponents();
}

void TApplication::Initialize() {
    if (InitProc != nullptr)
        InitProc();
}

void TApplication::FormCreated(TCustomForm* form) {
    // Once the main form is destroyed, the next form created takes its place.
    if (mainForm_ == nullptr)
        mainForm_ = form;
}

void TApplication::FormDestroyed(TCustomForm* form) {
    if (mainForm_ == form)
        mainForm_ = nullptr;
}

void TApplication::Run() {
    if (mainForm_ == nullptr)
        return;
    mainForm_->Show();
    // Terminate may have been called before Run or while the form was being shown; the loop is
    // then not entered.
    if (!terminated_)
        Backend().RunMessageLoop();
}

void TApplication::Terminate() {
    terminated_ = true;
    if (HasBackend())
        Backend().QuitMessageLoop();
}

TApplication::ErrorBoxPresenter TApplication::SetErrorBoxPresenter(ErrorBoxPresenter presenter) {
    ErrorBoxPresenter previous = std::move(presenter_);
    presenter_ = std::move(presenter);
    return previous;
}

void TApplication::ShowException(const Exception* exception) {
    const String text = ErrorBoxText(exception != nullptr ? exception->Message() : String());
    // Without a presenter, a back end must be installed here.
    if (presenter_) {
        presenter_(title_, text);
    } else {
        Backend().ShowErrorBox(title_, text);
    }
}

void TApplication::HandleException() noexcept {
    try {
        try {
            // Rethrows the exception in flight so that the clauses below can tell its type. The
            // outer try catches whatever showing the box throws, which would otherwise leave a
            // noexcept function and end the process.
            throw;
        } catch (const EAbort&) {
        } catch (const Exception& exception) {
            ShowException(&exception);
        } catch (const std::bad_alloc&) {
            // Short enough to be built without the heap that has just run out.
            const Exception outOfMemory("Out of memory");
            ShowException(&outOfMemory);
        } catch (...) {
            const Exception unnamed("");
            ShowException(&unnamed);
        }
    } catch (...) {
        // The error box itself failed; standard error is the last place left to say so.
        std::fputs("An error occurred and could not be shown\n", stderr);
    }
}
