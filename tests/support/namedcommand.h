#pragma once

#include "EdCommandStack.h"

namespace noru::test
{
// A command that is only its name and flags: for what hears commands start and end by name.
class NamedCommand : public OdEdCommand
{
public:
  OdString name;
  OdInt32 flagWord = 0;
  const OdString groupName() const override { return OdString(L"TEST"); }
  const OdString globalName() const override { return name; }
  OdInt32 flags() const override { return flagWord; }
  void execute(OdEdCommandContext*) override {}
};
} // namespace noru::test
