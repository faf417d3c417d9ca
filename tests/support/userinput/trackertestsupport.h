#pragma once

#include <QMimeData>
#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "cvyselectionsetimplprivate.h"
#include "support/userinput/inputtestsupport.h"
#include "userinput/cvymaintracker.h"

namespace noru::test::userinput
{
// A chain the tracker (or a request's tracker) sent, and how: "send" runs at once, "post" goes
// to a document, "queue" to the event loop.
struct SentChain
{
  std::string how;
  OdResBufPtr chain;
  CVySystemServices::CVyExpressionParserData data;
};

// The input hub that keeps every chain it is given; a sent chain may run a reaction.
class RecordingHub : public InputHub
{
public:
  std::vector<SentChain> sent;
  std::function<void(const OdResBufPtr&)> onSend;
  int uiDisabled = 0;
  int uiEnabled = 0;

  OdResBufPtr SendStringToExecute(const CVyExpressionParserData* data, const OdResBufPtr& chain) override
  {
    sent.push_back({"send", chain, data ? *data : CVyExpressionParserData()});
    if (onSend)
      onSend(chain);
    return OdResBufPtr();
  }
  OdResBufPtr SendStringToExecute(CVyDocument*, const CVyExpressionParserData* data,
                                  const OdResBufPtr& chain) override
  {
    sent.push_back({"post", chain, data ? *data : CVyExpressionParserData()});
    return OdResBufPtr();
  }
  void QueueExpr(const CVyExpressionParserData* data, const OdResBufPtr& chain) override
  {
    sent.push_back({"queue", chain, data ? *data : CVyExpressionParserData()});
  }
  void DisableUI(bool disable, bool, bool, bool) override { ++(disable ? uiDisabled : uiEnabled); }
};

// The chain as text: "5005:._MAINSELECT |5009:1,2,0".
std::string describe(const OdResBufPtr& chain);

// The main tracker's host with a main selection and a temporary folder of the test's own.
class TrackerHost : public CVyMainTrackerHost
{
public:
  CVySelectionSetImplPrivate* selection = nullptr;
  QString tempPath;
  int clicks = 0;
  int lastButton = 0;
  int lastKind = -1;
  // What the drag held while it ran.
  std::unique_ptr<QMimeData> dragged;
  bool fileExistedDuringDrag = false;
  QString draggedFile;

  CVySelectionSetImplPrivate* GetMainSelection(CVyDocument*) override { return selection; }
  QString GetTempPath() override { return tempPath; }
  bool ProcessMouseClick(int button, int kind, CVyHitTestInfo*) override
  {
    ++clicks;
    lastButton = button;
    lastKind = kind;
    return true;
  }
  void ExecuteDrag(QDrag* drag) override;
};

// An input test with the recording hub in place of the input hub.
class RecordingInputTest : public InputTest
{
protected:
  void SetUp() override;
  void TearDown() override;
  OdDbObjectId addLine(const OdGePoint3d& from, const OdGePoint3d& to);

  RecordingHub recordingHub;
};
} // namespace noru::test::userinput
