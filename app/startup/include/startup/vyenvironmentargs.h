#pragma once

#include <string>

// Arguments taken from the environment variable "ImbraArgs", for launchers and test harnesses
// that cannot pass them on the command line.
namespace VyEnvironmentArgs
{
// Splits the value into arguments (blanks separate, double quotes group, a backslash takes the
// next character literally) and puts the program path in front. The vector and its texts stay
// allocated for the life of the process, as main's own argument vector does.
void getArgumentsByEnv(const std::string& value, const char* programPath, int& argc, char**& argv);
} // namespace VyEnvironmentArgs
