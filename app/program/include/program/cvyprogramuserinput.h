#pragma once

#include <QList>

#include "ResBuf.h"
#include "userinput/cvyuseriohost.h"

class CVyDocument;
class QAction;
class QObject;

// The input engine's host of the program: the other defaults (hub, active execution context,
// nested modal loop) are the program's own behaviour; the answer of a request joins the running
// command's record in the document's own history, unless the command's answers are not
// recorded. In a run with a script, a request that nobody can answer and a refused answer of the
// script are failures of the run (CVyBatchRun): the request is cancelled instead of waiting.
class CVyProgramUserIOHost : public CVyUserIOHost
{
public:
  void RecordHistoryArgument(CVyDocument* document, const OdResBufPtr& answer) override;
  bool HasLiteralInput(CVyDocument* document) override;
  // The wait is the application's modal loop of a waiting request, which the application event
  // filter hands the document's events; quitting the application cancels it.
  OdResBufPtr RunModalWait(CVyUserIOImpl* engine, bool clickAnswers, bool releaseAnswers) override;
  void OnAnswerRefused(CVyUserIOImpl* engine, const CVyString& message) override;
  // An answer as the history writes it: text, a number, or "x,y,z"; empty for other kinds.
  static QString AnswerText(const OdResBufPtr& answer);

private:
  // The answer of the last request, which the engine may yet refuse.
  CVyString m_lastAnswer;
};

// Up and Down on the command line: the previous or next entry of the document's input history,
// null at either end or without a history. The entry stays valid until the next call or
// VyForgetBrowsedHistory.
const OdResBuf* VyBrowseCommandHistory(CVyDocument* document, bool previous);
void VyForgetBrowsedHistory();

// The option bar's buttons: one action per keyword of the request the active document waits
// for, parented to owner; a click answers the request with the keyword. False when none waits.
bool VyPromptKeywordActions(QList<QAction*>& actions, QObject* owner);
