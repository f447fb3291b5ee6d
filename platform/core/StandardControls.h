#pragma once

// Makes the library's controls known to the form description reader. Idempotent.
void RegisterStandardControls();
