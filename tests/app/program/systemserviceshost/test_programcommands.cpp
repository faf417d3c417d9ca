// The command processor's and the application filter's hosts of the program: a modeless answer
// ends a waiting request exactly while the document's innermost running command is
// interruptible, and the command processor takes posted expressions from the application.
#include <gtest/gtest.h>

#include "RxObjectImpl.h"
#include "documents/cvydocumentimpl.h"
#include "program/cvyprogramcommandshost.h"
#include "program/cvyprogrameventfilterhost.h"
#include "startup/cvyapplication.h"

namespace noru::test::program
{
namespace
{
TEST(ProgramCommandsHost, InterruptibleMarksOfNestedCommandsDecideByTheInnermost)
{
  OdSmartPtr<CVyDocumentImpl> document = OdRxObjectImpl<CVyDocumentImpl>::createObject();
  CVyProgramCommandsHost commands(*GetApp());
  CVyProgramEventFilterHost filter;
  EXPECT_FALSE(filter.IsInterruptibleCommandRunning(document.get()));
  commands.PushInterruptibleMark(document.get(), true);
  EXPECT_TRUE(filter.IsInterruptibleCommandRunning(document.get()));
  commands.PushInterruptibleMark(document.get(), false);
  EXPECT_FALSE(filter.IsInterruptibleCommandRunning(document.get()));
  commands.PopInterruptibleMark(document.get());
  EXPECT_TRUE(filter.IsInterruptibleCommandRunning(document.get()));
  commands.PopInterruptibleMark(document.get());
  // One pop too many leaves the stack empty instead of breaking it.
  commands.PopInterruptibleMark(document.get());
  EXPECT_FALSE(filter.IsInterruptibleCommandRunning(document.get()));
  EXPECT_FALSE(filter.IsInterruptibleCommandRunning(nullptr));
}

TEST(ProgramCommandsHost, ExecutionStringIsTheDocumentsOwn)
{
  OdSmartPtr<CVyDocumentImpl> document = OdRxObjectImpl<CVyDocumentImpl>::createObject();
  CVyProgramCommandsHost commands(*GetApp());
  commands.ExecutionString(document.get()) = CVyString(L"LINE ");
  EXPECT_EQ(document->GetExecutionString().toQString(), QStringLiteral("LINE "));
}

TEST(ProgramCommandsHost, PostedExpressionsComeFromTheApplicationInOrder)
{
  CVyProgramCommandsHost commands(*GetApp());
  for (const wchar_t* text : {L"(a)", L"(b)"}) {
    OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtString);
    rb->setString(OdString(text));
    GetApp()->AddPostedExpr(CVySystemServices::CVyExpressionParserData(), rb);
  }
  CVySystemServices::CVyExpressionParserData data;
  OdResBufPtr chain;
  ASSERT_TRUE(commands.GetPostedExpr(data, chain));
  EXPECT_EQ(QString::fromWCharArray(chain->getString().c_str()), QStringLiteral("(a)"));
  ASSERT_TRUE(commands.GetPostedExpr(data, chain));
  EXPECT_EQ(QString::fromWCharArray(chain->getString().c_str()), QStringLiteral("(b)"));
  EXPECT_FALSE(commands.GetPostedExpr(data, chain));
}
} // namespace
} // namespace noru::test::program
