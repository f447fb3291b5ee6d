#include "RunProgram.h"

#include "IBackend.h"
#include "TApplication.h"

namespace {
// The back end installed and the application alive for exactly the scope's lifetime.
class ProgramScope {
public:
    explicit ProgramScope(IBackend& backend) {
        SetBackend(&backend);
        try {
            Application = new TApplication(nullptr);
        } catch (...) {
            SetBackend(nullptr);
            throw;
        }
    }
    ~ProgramScope() {
        // Forms go with the application, while the back end is still there to take their windows down.
        delete Application;
        Application = nullptr;
        SetBackend(nullptr);
    }
    ProgramScope(const ProgramScope&) = delete;
    ProgramScope& operator=(const ProgramScope&) = delete;
};
}  // namespace

int RunProgram(IBackend& backend, const std::function<void()>& beforeWinMain,
               const std::function<int()>& winMain) {
    const ProgramScope scope(backend);
    if (beforeWinMain)
        beforeWinMain();
    return winMain();
}
