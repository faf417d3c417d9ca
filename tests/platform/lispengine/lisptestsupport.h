#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cvylisp.h"
#include "fakesystemservices.h"
#include "support/paths.h"

namespace lisptest
{
// A hub that keeps what the engine wrote and the command chains it sent, answering each with
// the code given.
class LispHub : public noru::test::FakeSystemServices
{
public:
  std::wstring output;
  std::vector<std::vector<std::wstring>> commands;
  int commandAnswer = 5100;

  void Write(const CVyString& text, CVyDocument*) override { output += text.str(); }
  OdResBufPtr SendStringToExecute(const CVyExpressionParserData*, const OdResBufPtr& chain) override
  {
    std::vector<std::wstring> items;
    for (OdResBufPtr rb = chain; !rb.isNull(); rb = rb->next()) {
      if (rb->restype() == OdResBuf::kRtString)
        items.push_back(rb->getString().c_str());
      else if (rb->restype() == OdResBuf::kRt3dPoint)
        items.push_back(L"point " + std::to_wstring(static_cast<int>(rb->getPoint3d().x)) + L"," +
                        std::to_wstring(static_cast<int>(rb->getPoint3d().y)));
      else
        items.push_back(L"type " + std::to_wstring(rb->restype()));
    }
    commands.push_back(items);
    return OdResBuf::newRb(commandAnswer);
  }
};

// The engine library, opened as the program opens it, and one session made by it.
class EngineTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    const std::string path = (noru::test::binDir() + "/../lib/liblispengine.so").toStdString();
    m_library = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    ASSERT_NE(m_library, nullptr) << dlerror();
    auto create = reinterpret_cast<CreateVyLISPFunction>(dlsym(m_library, "CreateVyLISP"));
    m_delete = reinterpret_cast<DeleteVyLISPFunction>(dlsym(m_library, "DeleteVyLISP"));
    ASSERT_TRUE(create && m_delete);
    lisp = create();
    ASSERT_NE(lisp, nullptr);
  }
  void TearDown() override
  {
    if (lisp)
      m_delete(lisp);
    if (m_library)
      dlclose(m_library);
  }

  // Evaluates the text and prints its value with prin1 into the hub's output.
  std::wstring printed(const std::wstring& text)
  {
    hub.output.clear();
    qpx_resbufW* result = nullptr;
    const std::wstring wrapped = L"(prin1 (progn " + text + L"))";
    const int code = lisp->InvokeText(wrapped.c_str(), &result);
    VyLispFreeList(result);
    if (code != 0)
      return L"error " + std::to_wstring(code);
    return hub.output;
  }

  LispHub hub;
  noru::test::SystemServicesScope scope{&hub};
  CVyLISP* lisp = nullptr;

private:
  void* m_library = nullptr;
  DeleteVyLISPFunction m_delete = nullptr;
};
} // namespace lisptest
