/*
 * Sets up a document with a running command, and feeds the input engine from typed-ahead text,
 * scripted waits and scripted file dialog answers. InputTest owns the document, parser and
 * drawing, while the hub and host hold plain pointers to them. Set-up therefore fills those
 * pointers after creation, and tear-down clears them before destruction.
 */
#include "support/userinput/inputtestsupport.h"

#include "cvyaccessors.h"
#include "cvycommandtoken.h"
#include "cvyscriptedanswers.h"

namespace noru::test::userinput
{
InputDocument::InputDocument()
{
  io.SetDocument(this);
  window.resize(400, 300);
  // The view gets the same 400 by 300 size as the window, so pixel positions agree between them.
  view.setDeviceSize(400, 300);
}

namespace
{
OdResBufPtr textChain(const CVyString& text)
{
  OdResBufPtr rb = OdResBuf::newRb(5005);
  rb->setString(text.toOdString());
  return rb;
}
} // namespace

TypedParser::TypedParser(CVyDocument* document, const CVyString& text)
  : CVyExpressionParser(document, textChain(text))
{}

OdResBufPtr TestHost::RunModalWait(CVyUserIOImpl* engine, bool clickAnswers, bool releaseAnswers)
{
  ++waits;
  if (scriptedWaits.empty())
    return CVyUserIOHost::RunModalWait(engine, clickAnswers, releaseAnswers);
  auto wait = scriptedWaits.front();
  // Removed before it runs, so a wait started from inside this one takes the next script.
  scriptedWaits.erase(scriptedWaits.begin());
  return wait(engine);
}

int InputHub::FileDialog(CVyUserIOFileNameTypes::_FileNameRetVal*, CVyString* chosen, int,
                         CVyUserIOFileNameTypes::_FileNameType, const CVyString&, const CVyString&,
                         const CVyString&, const CVyString&, int*, CVyString*,
                         CVyUserIOFileNameTypes::_FileNameFlags, OdCodePageId**)
{
  ++dialogs;
  if (onDialog)
    onDialog();
  CVyScriptedAnswer answer;
  // An absent answer and one whose result is not 1 both end as -5002; the latter has still been
  // used up.
  if (!CVyScriptedAnswers::Take(CVyScriptedAnswers::kFileDialog, answer) || answer.result != 1)
    return -5002;
  const QStringList files = answer.value.toStringList();
  // Only the first file is passed on; an empty list leaves the caller's string alone but still
  // returns 5100.
  if (chosen && !files.isEmpty())
    *chosen = CVyString(files.front());
  return 5100;
}

OdResBufPtr pointAnswer(const OdGePoint3d& point)
{
  OdResBufPtr rb = OdResBuf::newRb(5009);
  rb->setPoint3d(point);
  return rb;
}

OdResBufPtr typeAnswer(int type) { return OdResBuf::newRb(type); }

void InputTest::SetUp()
{
  DrawingTest::SetUp();
  inputHub.host = host.get();
  SetVySystemServices(&inputHub);
  drawing = newDrawing();
  document = std::make_unique<OdStaticRxObject<InputDocument>>();
  document->database = drawing.get();
  // Gives the context an active command, so its depth is 1 when a test begins.
  document->context.PushToken(CVyCommandToken(L"TESTCOMMAND", nullptr));
  inputHub.manager.documents.push_back(document.get());
  inputHub.manager.active = document.get();
  testHost.active = document.get();
  hostScope = std::make_unique<CVyUserIOHostScope>(&testHost);
}

void InputTest::TearDown()
{
  // The scope refers to the test host, so it ends while the host's document and parser still
  // exist.
  hostScope.reset();
  testHost.parser = nullptr;
  parser.reset();
  inputHub.manager.documents.clear();
  inputHub.manager.active = nullptr;
  document.reset();
  drawing = CVyDatabaseImplPtr();
  // Unused answers would otherwise be taken by the next test.
  CVyScriptedAnswers::Clear();
  DrawingTest::TearDown();
}

void InputTest::typeAhead(const CVyString& text)
{
  // Assigning the new parser destroys the old one, so the host must not point at it meanwhile.
  testHost.parser = nullptr;
  parser = std::make_unique<TypedParser>(document.get(), text);
  testHost.parser = parser.get();
}
} // namespace noru::test::userinput
