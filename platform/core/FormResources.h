#pragma once

// Form descriptions, registered under their form's class name (the program embeds its own at build
// time). Registering again replaces the text.

#include <string_view>

#include "SysUtils.h"

void RegisterFormResource(const String& className, std::string_view text);
// Raises EReadError when none is registered under `className`.
std::string_view FindFormResource(const String& className);
