#pragma once

#include "Ge/GePoint3d.h"
#include "ResBuf.h"
#include "cvystring.h"

class CVyDocument;
class CVyExpressionParser;
class CVyUserIOImpl;

// What the input engine needs of the application object and the command processor, both out of
// its reach: whether the application exits, the active document, the document's parser, the
// modal loop of a waiting request and whether the running command may be interrupted.
//
// The defaults ask the hub (exiting, active document), take the parser of the active execution
// context when it runs the document, and wait in a nested Qt event loop whose filter ends the
// wait on a left press (or release) in the document's window, typed input (event 1264), an
// interruption (event 1309, only when IsInterruptible) and the application quitting (a cancel).
// The program installs a host with CVyUserIOHostScope; tests do the same. Main thread only.
class CVyUserIOHost
{
public:
  CVyUserIOHost();
  virtual ~CVyUserIOHost();
  CVyUserIOHost(const CVyUserIOHost&) = delete;
  CVyUserIOHost& operator=(const CVyUserIOHost&) = delete;

  // The installed host, else a default one; never null.
  static CVyUserIOHost& Get();

  virtual bool IsApplicationExiting();
  virtual CVyDocument* GetActiveDocument();
  virtual CVyExpressionParser* GetParameterParser(CVyDocument* document);
  // The innermost running command of the document may be interrupted by a modeless operation.
  virtual bool IsInterruptible(CVyDocument* document);
  // TOUCHSCREENMODE, or touch-made mouse events: a release answers instead of a press.
  virtual bool IsTouchMode();
  // One modal wait of the engine; the answer is never null.
  virtual OdResBufPtr RunModalWait(CVyUserIOImpl* engine, bool clickAnswers, bool releaseAnswers);
  // Shows the document in the command window for a wait; answers the document shown before
  // (default: none, nothing switched).
  virtual CVyDocument* SwitchCommandWindow(CVyDocument* document);
  // The answer of a request goes to the document's current history command (default: none).
  virtual void RecordHistoryArgument(CVyDocument* document, const OdResBufPtr& answer);
  // The command window shows the document's input as it was typed, so an answer needs no echo
  // of its own (default: no command window).
  virtual bool HasLiteralInput(CVyDocument* document);
  // The action recorder of the document: a wait ended with the answer's type (a cancel stops a
  // playback), and a point request ended (default: no recorder).
  virtual void OnWaitEnded(CVyDocument* document, int answerType);
  virtual void OnGetPointEnded(CVyDocument* document, int code, const OdGePoint3d& point);
  // The engine refused the answer it was given (the message it showed) and asks again
  // (default: nothing; the request simply asks again).
  virtual void OnAnswerRefused(CVyUserIOImpl* engine, const CVyString& message);
};

// Installs a host for its lifetime and puts the former one back.
class CVyUserIOHostScope
{
public:
  explicit CVyUserIOHostScope(CVyUserIOHost* host);
  ~CVyUserIOHostScope();
  CVyUserIOHostScope(const CVyUserIOHostScope&) = delete;
  CVyUserIOHostScope& operator=(const CVyUserIOHostScope&) = delete;

private:
  CVyUserIOHost* m_previous;
};
