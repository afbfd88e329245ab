#pragma once

// Thrown where the installer ends early (QuitProgram, Abort in a message):
// the program's boundaries catch it, remove what an installation begun so far
// has written, close the window and end the program with the exit code.
// Nothing below the boundaries catches it.
struct SetupEnded
{
    int exitCode = 1;
};
