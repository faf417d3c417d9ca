// The command processor's and the application filter's hosts of the program: a modeless answer
// ends a waiting request exactly while the document's innermost running command is
// interruptible, and the command processor takes posted expressions from the application.
#include <gtest/gtest.h>

#include "RxObjectImpl.h"
#include "documents/cvydocumentimpl.h"
#include "program/cvyprogramcommandshost.h"
#include "program/cvyprogrameventfilterhost.h"
#include "startup/cvyapplication.h"
#include "userinput/cvyuserioimpl.h"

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

// The prompt a transparent command interrupted is the one the document's input engine shows again.
TEST(ProgramCommandsHost, CurrentPromptIsTheDocumentsInputEngines)
{
  OdSmartPtr<CVyDocumentImpl> document = OdRxObjectImpl<CVyDocumentImpl>::createObject();
  CVyProgramCommandsHost commands(*GetApp());
  commands.SetCurrentPrompt(document.get(), CVyString(L"Specify next point or [Undo]: "));
  EXPECT_EQ(document->GetUserIOEngine().GetCurrentPrompt().toQString(),
            QStringLiteral("Specify next point or [Undo]: "));
  EXPECT_EQ(commands.GetCurrentPrompt(document.get()).toQString(), QStringLiteral("Specify next point or [Undo]: "));
  EXPECT_TRUE(commands.GetCurrentPrompt(nullptr).isEmpty());
}

// The program's counted documents are known by their type alone; a document of a class derived
// from them is still found, through the full cast, from the document and from its command context.
class DerivedDocument : public CVyDocumentImpl
{};

TEST(ProgramCommandsHost, DocumentsAreFoundByTypeOrByCast)
{
  OdSmartPtr<CVyDocumentImpl> counted = OdRxObjectImpl<CVyDocumentImpl>::createObject();
  OdSmartPtr<DerivedDocument> derived = OdRxObjectImpl<DerivedDocument>::createObject();
  CVyProgramCommandsHost commands(*GetApp());
  for (CVyDocumentImpl* document :
       {static_cast<CVyDocumentImpl*>(counted.get()), static_cast<CVyDocumentImpl*>(derived.get())}) {
    CVyDocument* asDocument = document;
    OdEdCommandContext* asContext = document;
    EXPECT_EQ(VyDocumentImplOf(asDocument), document);
    EXPECT_EQ(VyDocumentImplOf(asContext), document);
    EXPECT_EQ(VyCommandsHistoryOf(asDocument), &document->GetCommandsHistory());
    EXPECT_FALSE(commands.IsPending(asDocument));
    commands.ExecutionString(asDocument) = CVyString(L"LINE ");
    EXPECT_EQ(document->GetExecutionString().toQString(), QStringLiteral("LINE "));
  }
  EXPECT_TRUE(IsVyDocumentObject(*static_cast<CVyDocument*>(counted.get())));
  EXPECT_FALSE(IsVyDocumentObject(*static_cast<CVyDocument*>(derived.get())));
  EXPECT_EQ(VyDocumentImplOf(static_cast<CVyDocument*>(nullptr)), nullptr);
  EXPECT_EQ(VyCommandsHistoryOf(nullptr), nullptr);
  EXPECT_FALSE(commands.IsPending(nullptr));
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
