#include "startup/vyenvironmentargs.h"

#include <deque>
#include <memory>
#include <vector>

namespace
{
struct ArgumentVector
{
  std::vector<std::string> texts;
  std::vector<char*> pointers;
};

// Every vector handed out lives until the process ends, like main's own.
std::deque<std::unique_ptr<ArgumentVector>>& handedOut()
{
  static std::deque<std::unique_ptr<ArgumentVector>> vectors;
  return vectors;
}

std::vector<std::string> split(const std::string& value)
{
  std::vector<std::string> args;
  std::string current;
  bool inQuotes = false;
  bool escaped = false;
  for (const char ch : value) {
    if (escaped) {
      current += ch;
      escaped = false;
    } else if (ch == '\\') {
      escaped = true;
    } else if (ch == '"') {
      inQuotes = !inQuotes;
      // A closing quote ends the argument at once, even an empty one.
      if (!inQuotes) {
        args.push_back(current);
        current.clear();
      }
    } else if (ch == ' ' && !inQuotes) {
      if (!current.empty()) {
        args.push_back(current);
        current.clear();
      }
    } else {
      current += ch;
    }
  }
  if (!current.empty())
    args.push_back(current);
  return args;
}
} // namespace

void VyEnvironmentArgs::getArgumentsByEnv(const std::string& value, const char* programPath, int& argc,
                                          char**& argv)
{
  auto vector = std::make_unique<ArgumentVector>();
  vector->texts.push_back(programPath ? programPath : "");
  for (std::string& arg : split(value))
    vector->texts.push_back(std::move(arg));
  for (std::string& text : vector->texts)
    vector->pointers.push_back(text.data());
  // main's vector ends with a null entry; so does this one.
  vector->pointers.push_back(nullptr);

  argc = static_cast<int>(vector->texts.size());
  argv = vector->pointers.data();
  handedOut().push_back(std::move(vector));
}
