#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DbViewport.h"
#include "StaticRxObject.h"
#include "cvyexpressionparser.h"
#include "cvyview.h"
#include "support/documents/drawingtestsupport.h"
#include "userinput/cvyuseriohost.h"
#include "userinput/cvyuserioimpl.h"

namespace noru::test::userinput
{
// A document with its own input engine, drawing window and view (400 by 300 pixels showing 10
// drawing units from bottom to top around the origin).
class InputDocument : public documents::FakeDocument
{
public:
  InputDocument();
  CVyUserIO* GetVyUserIO() override { return &io; }
  CVyView* GetActiveVyView() override { return &view; }
  QWidget* GetVyDocumentWindow() override { return &window; }

  CVyUserIOImpl io;
  QWidget window;
  CVyView view;
};

// Typed-ahead input: every token is the answer as it stands.
class TypedParser : public CVyExpressionParser
{
public:
  TypedParser(CVyDocument* document, const CVyString& text);
  void ProcessToken(const OdResBufPtr& token, OdResBufPtr& result) override { result = token; }
};

// The application as the engine sees it: the active document, the parser, whether it exits,
// and scripted waits (each one answers one modal wait; none left runs the real loop).
class TestHost : public CVyUserIOHost
{
public:
  CVyDocument* active = nullptr;
  CVyExpressionParser* parser = nullptr;
  bool exiting = false;
  bool interruptible = false;
  int waits = 0;
  std::vector<std::function<OdResBufPtr(CVyUserIOImpl*)>> scriptedWaits;

  bool IsApplicationExiting() override { return exiting; }
  CVyDocument* GetActiveDocument() override { return active; }
  CVyExpressionParser* GetParameterParser(CVyDocument*) override { return parser; }
  bool IsInterruptible(CVyDocument*) override { return interruptible; }
  OdResBufPtr RunModalWait(CVyUserIOImpl* engine, bool clickAnswers, bool releaseAnswers) override;

  // What the engine told the other areas, in order.
  std::vector<std::string> told;
  CVyDocument* SwitchCommandWindow(CVyDocument* document) override
  {
    told.push_back("switch");
    return document;
  }
  void RecordHistoryArgument(CVyDocument*, const OdResBufPtr& answer) override
  {
    told.push_back("history " + std::to_string(answer.get() ? answer->restype() : 0));
  }
  void OnWaitEnded(CVyDocument*, int type) override { told.push_back("waited " + std::to_string(type)); }
  void OnGetPointEnded(CVyDocument*, int code, const OdGePoint3d&) override
  {
    told.push_back("point " + std::to_string(code));
  }
};

// The hub with a file dialog that takes the scripted answers of kFileDialog.
class InputHub : public documents::DrawingTestHub
{
public:
  int dialogs = 0;
  QStringList prompts;
  // Runs while the file dialog is open.
  std::function<void()> onDialog;
  void Write(const CVyString& text, CVyDocument*) override { prompts << text.toQString(); }
  void WriteLine(const CVyString& text, CVyDocument*, bool) override { prompts << text.toQString(); }
  int FileDialog(CVyUserIOFileNameTypes::_FileNameRetVal*, CVyString* chosen, int,
                 CVyUserIOFileNameTypes::_FileNameType, const CVyString&, const CVyString&, const CVyString&,
                 const CVyString&, int*, CVyString*, CVyUserIOFileNameTypes::_FileNameFlags,
                 OdCodePageId**) override;
};

OdResBufPtr pointAnswer(const OdGePoint3d& point);
OdResBufPtr typeAnswer(int type);

// A drawing in an active document, a running command on it, the engine's host and a hub that
// records the command line.
class InputTest : public documents::DrawingTest
{
protected:
  void SetUp() override;
  void TearDown() override;
  // The text typed ahead for the next requests.
  void typeAhead(const CVyString& text);

  InputHub inputHub;
  TestHost testHost;
  std::unique_ptr<CVyUserIOHostScope> hostScope;
  CVyDatabaseImplPtr drawing;
  std::unique_ptr<OdStaticRxObject<InputDocument>> document;
  std::unique_ptr<TypedParser> parser;
};

// A sheet's viewport number 2, on, at (150,100), 100 by 100, showing the model around the origin
// at twice its size; not yet in a drawing.
inline OdDbViewportPtr TwiceSizeSheetViewport()
{
  OdDbViewportPtr vp = OdDbViewport::createObject();
  vp->setCenterPoint(OdGePoint3d(150, 100, 0));
  vp->setWidth(100.0);
  vp->setHeight(100.0);
  vp->setViewCenter(OdGePoint2d(0, 0));
  vp->setViewHeight(50.0);
  vp->setViewDirection(OdGeVector3d::kZAxis);
  vp->setNumber(2);
  vp->setOn();
  return vp;
}
} // namespace noru::test::userinput
