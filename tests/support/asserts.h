#pragma once

#include <string>
#include <vector>

namespace noru::test
{
// Records SDK assertions instead of stopping, so that a test can check which were raised.
class AssertRecorder
{
public:
  static void installGlobal();
  static std::vector<std::string> messages();
  static bool contains(const std::string& text);
  static int count();
  static void clearAll();
};
} // namespace noru::test
