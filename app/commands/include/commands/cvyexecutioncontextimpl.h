#pragma once

#include "cvyexecutioncontext.h"

// The program's general execution context. Its Run is the loop that takes the tokens of a
// command parser one at a time and processes them, hands a cancel or an error on to a waiting
// next context (so that it does not go on with stale input), and tells the document's input
// engine when the document leaves and enters the quiescent state around the outermost run.
//
// The outermost Run owns the parser it was given and deletes it at the end; a nested Run (the
// context already holds a parser) keeps the outer parser and only trims its used-up chained
// parsers. The hub makes one of type 0 at SDK start and deletes it at shutdown.
// The outermost run also takes the script queue's lines once its parser is used up; each runs in
// the drawing current at its turn (the one an open or new drawing made current, the next one
// after a close, none when none is left), through a parser of that drawing chained behind.
// Execution modes: 0 idle, 1 a command runs, 2 LISP runs. Main thread only.
class CVyExecutionContextImpl : public CVyExecutionContext
{
public:
  explicit CVyExecutionContextImpl(int type);
  ~CVyExecutionContextImpl() override;

  // Null while idle.
  CVyExpressionParser* GetVyExpressionParser() override;
  // Never null: 5000 when nothing was reported, -5001 when a token left no result.
  OdResBufPtr Run(CVyExpressionParser* parser) override;
  int GetExecutionMode() const override;
  void SetExecutionMode(int mode) override;

private:
  CVyExpressionParser* m_parser = nullptr;
  int m_mode = 0;
};
