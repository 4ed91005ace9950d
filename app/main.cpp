/*
 * Hands the command line to RunMain and returns its exit code.
 */
#include "app/run.h"

int main(int argc, char** argv) { return clockout::RunMain(argc, argv); }
