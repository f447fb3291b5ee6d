#pragma once

#include <functional>

class IBackend;

// The process's one run of the program on a window system: installs `backend`, creates the global
// Application, runs `beforeWinMain` (a back end's own set-up that needs the application; may be
// empty) and then `winMain`, and returns what winMain returns. The application is freed and the back
// end uninstalled however the run ends: a failure from either call is passed on only after that.
int RunProgram(IBackend& backend, const std::function<void()>& beforeWinMain,
               const std::function<int()>& winMain);
