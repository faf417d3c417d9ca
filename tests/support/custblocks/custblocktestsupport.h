#pragma once

#include "Custblocks/Database/VyCustBlockAction.h"
#include "Custblocks/Database/VyCustBlockArrayAction.h"
#include "Custblocks/Database/VyCustBlockLookupAction.h"
#include "Custblocks/Database/VyCustBlockMoveAction.h"
#include "Custblocks/Database/VyCustBlockScaleAction.h"
#include "Custblocks/Database/VyDbCustBlockStorage.h"
#include "Custblocks/Database/VyCustBlockAlignmentParameter.h"
#include "Custblocks/Database/VyCustBlockBasePointParameter.h"
#include "Custblocks/Database/VyCustBlockElementImpl.h"
#include "Custblocks/Database/VyCustBlockFlipParameter.h"
#include "Custblocks/Database/VyCustBlockGrip.h"
#include "Custblocks/Database/VyCustBlockLinearParameter.h"
#include "Custblocks/Database/VyCustBlockLookupParameter.h"
#include "Custblocks/Database/VyCustBlockPointParameter.h"
#include "Custblocks/Database/VyCustBlockParameter.h"
#include "Custblocks/Database/VyCustBlockParameterValueInfo.h"
#include "Custblocks/Database/VyCustBlockPolarParameter.h"
#include "Custblocks/Database/VyCustBlockRotationParameter.h"
#include "Custblocks/Database/VyCustBlockSettingsElement.h"
#include "Custblocks/Database/VyCustBlockVisibilityParameter.h"
#include "Custblocks/Database/VyCustBlockXYParameter.h"
#include "Custblocks/Database/VyDbCustBlockGraph.h"
#include "Custblocks/Database/VyDbCustBlockGraphImpl.h"

#include "support/sdk/dbtestsupport.h"

#include <string>
#include <vector>

namespace noru::test::custblocks
{
// A kind with fields of its own: a number, a text and a hard pointer; Transform calls counted.
class TestKind : public CVyCustBlockElement
{
  ODRX_DECLARE_MEMBERS(TestKind);

public:
  OdResult dwgInFields(OdDbDwgFiler* filer, CVyDbCustBlockGraph* graph) override;
  void dwgOutFields(OdDbDwgFiler* filer, const CVyDbCustBlockGraph* graph) const override;
  bool Transform(const OdGeMatrix3d& matrix, bool keepUpdated) override;

  OdInt32 m_number = 0;
  OdString m_text;
  OdDbObjectId m_pointer;
  int m_transforms = 0;
};

// Always shown, as the base point parameter is.
class AlwaysVisibleKind : public CVyCustBlockElement
{
  ODRX_DECLARE_MEMBERS(AlwaysVisibleKind);

public:
  bool IsAlwaysVisible() const override { return true; }
};

// Its fields cannot be written: the SDK error of a broken filer.
class FailingKind : public TestKind
{
  ODRX_DECLARE_MEMBERS(FailingKind);

public:
  void dwgOutFields(OdDbDwgFiler* filer, const CVyDbCustBlockGraph* graph) const override;
  bool m_fail = false;
};

// A parameter with one distance or angle value set and a definition value of its own.
class TestParameter : public CVyCustBlockParameter
{
  ODRX_DECLARE_MEMBERS(TestParameter);

public:
  TestParameter();
  ~TestParameter() override;
  unsigned GetValueInfoCount() const override { return 1; }
  CVyCustBlockParameterValueInfo* GetValueInfo(unsigned index) const override;
  OdResBufPtr GetDefinitionValue(int index) const override;
  void Make(CVyCustBlockParameterValueInfo::ValueType type, double definition);

  CVyCustBlockParameterValueInfo* m_info = nullptr;
  double m_definition = 0;
};

// An action bound to a parameter; its point index is the action family's own field.
class TestAction : public CVyCustBlockAction
{
  ODRX_DECLARE_MEMBERS(TestAction);

public:
  // Bound to no single point until a test says which.
  TestAction() { SetParameterPointIndex(-1); }
};

// Writes every evaluation pass it receives into a shared log as "B3", "E3", "N3" (begin,
// evaluate, end of node 3); its need of evaluation and its priority are set by the test.
class PassKind : public CVyCustBlockElement
{
  ODRX_DECLARE_MEMBERS(PassKind);

public:
  bool BeginEvaluate(CVyDbCustBlockGraphEvaluationContext* context) override;
  bool Evaluate(CVyDbCustBlockGraphEvaluationContext* context) override;
  bool EndEvaluate(CVyDbCustBlockGraphEvaluationContext* context) override;
  bool NeedEvaluate() const override { return m_need; }
  int GetPriority() const override { return m_priority; }
  OdResBufPtr SaveInstance(CVyDbCustBlockGraphInstanceContext* context) const override;
  bool LoadInstance(OdResBufPtr& cursor, CVyDbCustBlockGraphInstanceContext* context) override;

  static std::vector<std::string> s_log;
  bool m_need = false;
  int m_priority = 2;
  // Entries it saves (integers); a negative count saves nothing. Loading takes only the first.
  int m_saveCount = -1;
  int m_loaded = 0;
  bool m_reject = false;
};

// Registers the library's classes and the test kinds for a suite, as the module will.
class CustBlockTest : public DbTest
{
protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();

  // A graph of the drawing's objects, kept in the dictionary of names.
  static CVyDbCustBlockGraphPtr residentGraph(OdDbDatabase* db, const OdString& key = L"VY_TEST_GRAPH");
  static OdSmartPtr<TestKind> kind(OdInt32 number, const OdString& text = L"");
  // The graph's DWG form, through the file filer.
  static std::string dwgBytes(const CVyDbCustBlockGraph* graph);
  static OdResult readDwg(CVyDbCustBlockGraph* graph, const std::string& bytes);
};
} // namespace noru::test::custblocks
