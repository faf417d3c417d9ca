#pragma once

// What the sheet group tests put in for the kernel: host services keeping the system variables
// in members, and an active document without a drawing (the rows and actions that need an active
// document are offered).
#include "cvydocument.h"
#include "cvyhostappservices.h"
#include "cvystring.h"

namespace noru::test::sheetgroups
{
class HostServices : public CVyHostAppServices
{
public:
#define CVY_APP_VAR(NAME, ID, TYPE, DEFAULT, RULE, STORE, FLAGS) \
  TYPE get##NAME() const override { return m_##NAME; }           \
  void set##NAME(TYPE value) override { m_##NAME = value; }      \
  TYPE m_##NAME = DEFAULT;
#include "cvyappvariables.def"
  bool isSysVarAllowed(const CVyString&) override { return true; }
  CVyString getRawName(const CVyString& name) override { return name; }
  CVyString getVlName(const CVyString& name) override { return name; }
  CVyString translateAlias(const CVyString& alias) override { return alias; }
  void LoadVariables(CVySettings*) override {}
  void SaveVariables(CVySettings*) override {}
  void SetVariablesDefault() override {}
};

class DocumentWithoutDrawing : public CVyDocument
{
public:
  CVyDatabase* GetVyDatabase() override { return nullptr; }
  CVyCommandContext* GetCommandContext() override { return nullptr; }
  CVyUserIO* GetVyUserIO() override { return nullptr; }
  CVySelectionSet* GetVyMainSelectionSet() override { return nullptr; }
  CVyView* GetActiveVyView() override { return nullptr; }
  QWidget* GetVyDocumentWindow() override { return nullptr; }
  CVyAPI* GetVyAPI() override { return nullptr; }
  short GetVyNumber() const override { return 0; }
  bool IsValid() const override { return true; }
  bool IsInsideModelessOperation() const override { return false; }
  void SetInsideModelessOperation(bool) override {}
};
} // namespace noru::test::sheetgroups
