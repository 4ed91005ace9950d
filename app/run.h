#pragma once
namespace clockout {
// The whole program: command line, backend choice, the run loop. Returns the exit code.
int RunMain(int argc, char** argv);
}
