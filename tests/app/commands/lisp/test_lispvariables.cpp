// The engine reads and sets the variables of the active drawing, refuses values a variable does
// not take with an error naming it, and the kernel reads ERRNO of the document's drawing.
#include <gtest/gtest.h>

#include "commands/cvylispkernelimpl.h"
#include "commands/cvylispmodule.h"
#include "support/documents/drawingtestsupport.h"

using namespace noru::test::documents;

namespace
{
class LispVariablesTest : public DrawingTest
{
protected:
  void SetUp() override
  {
    DrawingTest::SetUp();
    ASSERT_TRUE(module.Load());
    lisp = module.CreateVyLISP();
    ASSERT_NE(lisp, nullptr);
  }
  void TearDown() override
  {
    module.ReleaseVyLISP(lisp);
    module.Unload();
    DrawingTest::TearDown();
  }
  // The answer's head: its type, and its text for strings or its number otherwise.
  std::wstring run(const wchar_t* text)
  {
    OdResBufPtr answer;
    const int code = lisp->Execute(CVyString(text), answer, false);
    if (code != 5100)
      return L"error " + std::to_wstring(code);
    if (answer.isNull())
      return L"none";
    switch (answer->restype()) {
    case OdResBuf::kRtString: return answer->getString().c_str();
    case OdResBuf::kRtInt32: return std::to_wstring(answer->getInt32());
    case OdResBuf::kRtNil: return L"nil";
    default: return L"type " + std::to_wstring(answer->restype());
    }
  }

  CVyLISPModule module;
  CVyLISP* lisp = nullptr;
};

TEST_F(LispVariablesTest, GetvarAndSetvarWorkOnTheActiveDrawing)
{
  CVyDatabaseImplPtr drawing = newDrawing();
  openDocument(drawing.get());
  EXPECT_EQ(run(L"(getvar \"lunits\")"), L"2");
  EXPECT_EQ(run(L"(setvar \"LUNITS\" 4)"), L"4");
  EXPECT_EQ(drawing->getLUNITS(), 4);
  EXPECT_EQ(run(L"(getvar \"NO_SUCH_VARIABLE\")"), L"nil");
  EXPECT_EQ(run(L"(setvar \"LUNITS\" \"text\")"), L"error -5001");
  EXPECT_EQ(drawing->getLUNITS(), 4);
  EXPECT_EQ(run(L"(setvar \"LUNITS\" '(1 2 3 4))"), L"error -5001");
}

TEST_F(LispVariablesTest, WithoutADrawingGetvarIsNilAndSetvarFails)
{
  EXPECT_EQ(run(L"(getvar \"LUNITS\")"), L"nil");
  EXPECT_EQ(run(L"(setvar \"LUNITS\" 4)"), L"error -5001");
}

TEST_F(LispVariablesTest, TheKernelReadsErrnoOfItsDocumentsDrawing)
{
  CVyDatabaseImplPtr drawing = newDrawing();
  FakeDocument& document = openDocument(drawing.get());
  CVyLISPKernelImpl kernel(&document);
  EXPECT_EQ(kernel.GetVYCERRNO(), 0);
  CVyLISPKernelImpl empty(nullptr);
  EXPECT_EQ(empty.GetVYCERRNO(), 123);
}
} // namespace
