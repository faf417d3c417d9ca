#include "asserts.h"

#include <algorithm>
#include <mutex>

#include "OdAssert.h"

namespace noru::test
{
namespace
{
std::mutex g_mutex;
std::vector<std::string> g_messages;

void record(const char* condition, const char*, int)
{
  std::lock_guard<std::mutex> lock(g_mutex);
  g_messages.emplace_back(condition ? condition : "");
}
} // namespace

void AssertRecorder::installGlobal() { odSetAssertFunc(&record); }

std::vector<std::string> AssertRecorder::messages()
{
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_messages;
}

bool AssertRecorder::contains(const std::string& text)
{
  std::lock_guard<std::mutex> lock(g_mutex);
  return std::any_of(g_messages.begin(), g_messages.end(),
                     [&](const std::string& m) { return m.find(text) != std::string::npos; });
}

int AssertRecorder::count()
{
  std::lock_guard<std::mutex> lock(g_mutex);
  return static_cast<int>(g_messages.size());
}

void AssertRecorder::clearAll()
{
  std::lock_guard<std::mutex> lock(g_mutex);
  g_messages.clear();
}
} // namespace noru::test
