// The LISP reader and evaluator on any text, with a bound of steps (loops a mutation makes endless
// stop) on top of the interpreter's own nesting bound. A LispError is an answer; anything else
// (a crash, another exception, a sanitizer finding, a hang) is a fault.
#include <cstdint>
#include <string>

#include "lispcore.h"

namespace
{
// A program without commands, variables, files or external functions.
struct QuietHost : vylisp::Host
{
  void Write(const std::wstring&) override {}
  int Command(const std::vector<vylisp::Ptr>&) override { return 0; }
  vylisp::Ptr GetVar(const std::wstring&) override { return nullptr; }
  vylisp::Ptr SetVar(const std::wstring&, const vylisp::Ptr& value) override { return value; }
  void CommandDefined(const std::wstring&) override {}
  std::wstring ReadSourceFile(const std::wstring& path) override
  {
    throw vylisp::LispError(L"no files here: " + path);
  }
  vylisp::Ptr CallExternal(const std::wstring& name, const std::vector<vylisp::Ptr>&) override
  {
    throw vylisp::LispError(L"no function definition: " + name);
  }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  std::wstring text;
  text.reserve(size);
  for (std::size_t i = 0; i < size; ++i)
    text.push_back(static_cast<wchar_t>(data[i]));
  QuietHost host;
  vylisp::Interpreter interp(host);
  interp.setStepLimit(100000);
  try {
    interp.evalTopLevel(text);
  } catch (const vylisp::LispError&) {
  }
  return 0;
}
