#pragma once

#include <cstddef>

#include "ResBuf.h"
#include "corekernel_export.h"

class CVyExpressionParser;

// The chain of execution contexts in which texts run. Every context may have a parent (the
// context it was started from) and a next context (the one it started); one context is the
// active one, in which a new text is to run. The first context made becomes the active one.
//
// Contexts are nested calls on one stack, never switched stacks:
// - Start runs the context's Run on the caller's stack as the parent's next context;
// - Resume of a parent (text sent from inside the started context) runs the parent's Run again,
//   nested, with the parent active, and hands back what it produced;
// - Resume of the context that resumed the running one hands control back to it: the running
//   loop ends at its next token request (CVyScriptParserHelper) and the output set with SetOutput
//   goes back as the result;
// - Resume of a suspended context (one waiting for input further down the stack) posts event
//   1264 to the main window, which wakes that wait, and returns 5000.
// Execution modes: 0 idle, 1 a command runs, 2 LISP runs. Main thread only.
class COREKERNEL_EXPORT CVyExecutionContext
{
public:
  explicit CVyExecutionContext(int type);
  virtual ~CVyExecutionContext();
  CVyExecutionContext(const CVyExecutionContext&) = delete;
  CVyExecutionContext& operator=(const CVyExecutionContext&) = delete;

  virtual CVyExpressionParser* GetVyExpressionParser() = 0;
  virtual OdResBufPtr Run(CVyExpressionParser* parser) = 0;
  virtual int GetExecutionMode() const = 0;
  virtual void SetExecutionMode(int mode) = 0;

  int GetType() const { return m_type; }

  static CVyExecutionContext* GetActiveVyExecutionContext();
  CVyExecutionContext* GetParentExecutionContext() const { return m_parent; }
  CVyExecutionContext* GetNextExecutionContext() const { return m_next; }

  // Runs this context, started from parent (may be null), on the parser, and returns its result.
  // A context that is already started, or a parent that already has a next context, raises
  // OdError eNotApplicable (4).
  OdResBufPtr Start(CVyExecutionContext* parent, CVyExpressionParser* parser);
  // See the class comment; the result is never null (5000 when there is nothing to report).
  OdResBufPtr Resume();
  // Marks the context as waiting for input deeper on the stack, until it is resumed.
  void Suspend();
  bool IsSuspended() const { return m_suspended; }

  // What a Resume of the resumer hands back.
  void SetOutput(const OdResBufPtr& output) { m_output = output; }
  OdResBufPtr GetOutput() const { return m_output; }

  // The program entry calls it before anything runs; contexts need no memory of their own here.
  static void CreateAllocator(void* buffer, std::size_t size);

private:
  friend class CVyScriptParserHelper;
  // True while the loop of this context should end and hand control back to its resumer.
  static bool IsHandingBack(const CVyExecutionContext* context);
  // True while some context hands control back: only then is it worth finding whose.
  static bool IsAnyHandingBack();
  OdResBufPtr RunNested(CVyExpressionParser* parser);

  int m_type;
  CVyExecutionContext* m_parent = nullptr;
  CVyExecutionContext* m_next = nullptr;
  OdResBufPtr m_output;
  int m_runDepth = 0; // Runs of this context inside Start or Resume
  bool m_started = false;
  bool m_suspended = false;
};
