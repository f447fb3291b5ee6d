#pragma once

// Resources the back end takes from the executable. A program's resource script includes this header
// and gives them; a program without them gets the system's defaults.

// The program's icon (an icon group with every size the system asks for): the large and small icon of
// its windows. The lowest id is also the one the shell shows for the executable.
#define WIN32_PROGRAM_ICON 1
