#pragma once

#include "commands/cvycommandprocessorhost.h"

class CVyApplication;

// The command processor's host of the program: the document's execution string and its marks of
// interruptible commands live in the document, the posted expressions in the application object.
// Everything else keeps the command processor's defaults until those areas are wired.
class CVyProgramCommandsHost : public CVyCommandProcessorHost
{
public:
  explicit CVyProgramCommandsHost(CVyApplication& app);

  CVyString& ExecutionString(CVyDocument* document) override;
  void PushInterruptibleMark(CVyDocument* document, bool interruptible) override;
  void PopInterruptibleMark(CVyDocument* document) override;
  bool GetPostedExpr(CVySystemServices::CVyExpressionParserData& data, OdResBufPtr& chain) override;

private:
  CVyApplication& m_app;
};
