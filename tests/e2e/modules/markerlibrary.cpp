// A library that shows whether it ran: loading it writes "ran" to the file NORU_TEST_MARKER
// names, from its constructor, before anything could refuse it.
#include <cstdio>
#include <cstdlib>

namespace
{
__attribute__((constructor)) void markLoaded()
{
  const char* path = std::getenv("NORU_TEST_MARKER");
  if (!path)
    return;
  if (std::FILE* out = std::fopen(path, "w")) {
    std::fputs("ran\n", out);
    std::fclose(out);
  }
}
} // namespace
