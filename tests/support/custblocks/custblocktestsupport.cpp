#include "custblocktestsupport.h"

#include "DbDictionary.h"
#include "DbMemoryFiler.h"
#include "MemoryStream.h"
#include "OdError.h"

namespace noru::test::custblocks
{
ODRX_DEFINE_MEMBERS(TestKind, CVyCustBlockElement)
ODRX_DEFINE_MEMBERS(AlwaysVisibleKind, CVyCustBlockElement)
ODRX_DEFINE_MEMBERS(FailingKind, TestKind)
ODRX_DEFINE_MEMBERS(TestParameter, CVyCustBlockParameter)
ODRX_DEFINE_MEMBERS(TestAction, CVyCustBlockAction)
ODRX_DEFINE_MEMBERS(PassKind, CVyCustBlockElement)

std::vector<std::string> PassKind::s_log;

bool PassKind::BeginEvaluate(CVyDbCustBlockGraphEvaluationContext*)
{
  s_log.push_back("B" + std::to_string(GetElementId()));
  return true;
}

bool PassKind::Evaluate(CVyDbCustBlockGraphEvaluationContext*)
{
  s_log.push_back("E" + std::to_string(GetElementId()));
  return true;
}

bool PassKind::EndEvaluate(CVyDbCustBlockGraphEvaluationContext*)
{
  s_log.push_back("N" + std::to_string(GetElementId()));
  return true;
}

OdResBufPtr PassKind::SaveInstance(CVyDbCustBlockGraphInstanceContext*) const
{
  OdResBufPtr head, last;
  for (int i = 0; i < m_saveCount; ++i) {
    OdResBufPtr rb = OdResBuf::newRb(5010);
    rb->setInt32(100 * GetElementId() + i);
    last = head.isNull() ? (head = rb) : last->setNext(rb);
  }
  return head;
}

bool PassKind::LoadInstance(OdResBufPtr& cursor, CVyDbCustBlockGraphInstanceContext*)
{
  if (cursor.isNull() || cursor->restype() != 5010)
    return false;
  m_loaded = cursor->getInt32();
  cursor = cursor->next();
  return !m_reject;
}

OdResult TestKind::dwgInFields(OdDbDwgFiler* filer, CVyDbCustBlockGraph* graph)
{
  const OdResult res = CVyCustBlockElement::dwgInFields(filer, graph);
  if (res != eOk)
    return res;
  m_number = filer->rdInt32();
  m_text = filer->rdString();
  m_pointer = filer->rdHardPointerId();
  return eOk;
}

void TestKind::dwgOutFields(OdDbDwgFiler* filer, const CVyDbCustBlockGraph* graph) const
{
  CVyCustBlockElement::dwgOutFields(filer, graph);
  filer->wrInt32(m_number);
  filer->wrString(m_text);
  filer->wrHardPointerId(m_pointer);
}

bool TestKind::Transform(const OdGeMatrix3d&, bool)
{
  ++m_transforms;
  return true;
}

void FailingKind::dwgOutFields(OdDbDwgFiler* filer, const CVyDbCustBlockGraph* graph) const
{
  if (!m_fail)
    return TestKind::dwgOutFields(filer, graph);
  filer->wrInt32(m_number);
  throw OdError(eEndOfFile);
}

TestParameter::TestParameter() { Make(CVyCustBlockParameterValueInfo::kDistance, 0); }
TestParameter::~TestParameter() { delete m_info; }

void TestParameter::Make(CVyCustBlockParameterValueInfo::ValueType type, double definition)
{
  delete m_info;
  m_info = new CVyCustBlockParameterValueInfo(type, nullptr);
  m_definition = definition;
}

CVyCustBlockParameterValueInfo* TestParameter::GetValueInfo(unsigned index) const
{
  return index == 0 ? m_info : nullptr;
}

OdResBufPtr TestParameter::GetDefinitionValue(int index) const
{
  if (index != 0)
    return OdResBufPtr();
  OdResBufPtr rb =
    OdResBuf::newRb(m_info->GetValueType() == CVyCustBlockParameterValueInfo::kAngle ? 5004 : 5001);
  rb->setDouble(m_definition);
  return rb;
}

void CustBlockTest::SetUpTestSuite()
{
  DbTest::SetUpTestSuite();
  CVyCustBlockElement::rxInit();
  CVyCustBlockProxyElement::rxInit();
  CVyCustBlockParameter::rxInit();
  CVyCustBlockSettingsElement::rxInit();
  CVyCustBlockGraphReactor::rxInit();
  CVyDbCustBlockGraph::rxInit();
  TestKind::rxInit();
  AlwaysVisibleKind::rxInit();
  FailingKind::rxInit();
  TestParameter::rxInit();
  CVyCustBlock2PointParameter::rxInit();
  CVyCustBlockPointParameter::rxInit();
  CVyCustBlockBasePointParameter::rxInit();
  CVyCustBlockAlignmentParameter::rxInit();
  CVyCustBlockLinearParameter::rxInit();
  CVyCustBlockPolarParameter::rxInit();
  CVyCustBlockXYParameter::rxInit();
  CVyCustBlockRotationParameter::rxInit();
  CVyCustBlockFlipParameter::rxInit();
  CVyCustBlockVisibilityParameter::rxInit();
  CVyCustBlockLookupParameter::rxInit();
  CVyCustBlockAction::rxInit();
  TestAction::rxInit();
  CVyCustBlockMoveAction::rxInit();
  CVyCustBlockStretchAction::rxInit();
  CVyCustBlockPolarStretchAction::rxInit();
  CVyCustBlockScaleAction::rxInit();
  CVyCustBlockRotateAction::rxInit();
  CVyCustBlockFlipAction::rxInit();
  CVyCustBlockArrayAction::rxInit();
  CVyCustBlockLookupAction::rxInit();
  CVyDbCustBlockStorage::rxInit();
  PassKind::rxInit();
  CVyCustBlockGrip::rxInit();
  CVyCustBlockBaseGrip::rxInit();
  CVyCustBlockPolarGrip::rxInit();
  CVyCustBlockXYGrip::rxInit();
  CVyCustBlockLinearGrip::rxInit();
  CVyCustBlockRotationGrip::rxInit();
  CVyCustBlockFlipGrip::rxInit();
  CVyCustBlockVisibilityGrip::rxInit();
  CVyCustBlockLookupGrip::rxInit();
  CVyCustBlockAlignmentGrip::rxInit();
}

void CustBlockTest::TearDownTestSuite()
{
  CVyCustBlockAlignmentGrip::rxUninit();
  CVyCustBlockLookupGrip::rxUninit();
  CVyCustBlockVisibilityGrip::rxUninit();
  CVyCustBlockFlipGrip::rxUninit();
  CVyCustBlockRotationGrip::rxUninit();
  CVyCustBlockLinearGrip::rxUninit();
  CVyCustBlockXYGrip::rxUninit();
  CVyCustBlockPolarGrip::rxUninit();
  CVyCustBlockBaseGrip::rxUninit();
  CVyCustBlockGrip::rxUninit();
  PassKind::rxUninit();
  CVyDbCustBlockStorage::rxUninit();
  CVyCustBlockLookupAction::rxUninit();
  CVyCustBlockArrayAction::rxUninit();
  CVyCustBlockFlipAction::rxUninit();
  CVyCustBlockRotateAction::rxUninit();
  CVyCustBlockScaleAction::rxUninit();
  CVyCustBlockPolarStretchAction::rxUninit();
  CVyCustBlockStretchAction::rxUninit();
  CVyCustBlockMoveAction::rxUninit();
  TestAction::rxUninit();
  CVyCustBlockAction::rxUninit();
  CVyCustBlockLookupParameter::rxUninit();
  CVyCustBlockVisibilityParameter::rxUninit();
  CVyCustBlockFlipParameter::rxUninit();
  CVyCustBlockRotationParameter::rxUninit();
  CVyCustBlockXYParameter::rxUninit();
  CVyCustBlockPolarParameter::rxUninit();
  CVyCustBlockLinearParameter::rxUninit();
  CVyCustBlockAlignmentParameter::rxUninit();
  CVyCustBlockBasePointParameter::rxUninit();
  CVyCustBlockPointParameter::rxUninit();
  CVyCustBlock2PointParameter::rxUninit();
  TestParameter::rxUninit();
  FailingKind::rxUninit();
  AlwaysVisibleKind::rxUninit();
  if (TestKind::desc())
    TestKind::rxUninit();
  CVyDbCustBlockGraph::rxUninit();
  CVyCustBlockGraphReactor::rxUninit();
  CVyCustBlockSettingsElement::rxUninit();
  CVyCustBlockParameter::rxUninit();
  CVyCustBlockProxyElement::rxUninit();
  CVyCustBlockElement::rxUninit();
  DbTest::TearDownTestSuite();
}

CVyDbCustBlockGraphPtr CustBlockTest::residentGraph(OdDbDatabase* db, const OdString& key)
{
  OdDbDictionaryPtr nod = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
  nod->setAt(key, graph);
  return graph;
}

OdSmartPtr<TestKind> CustBlockTest::kind(OdInt32 number, const OdString& text)
{
  OdSmartPtr<TestKind> k = TestKind::createObject();
  k->m_number = number;
  k->m_text = text;
  return k;
}

std::string CustBlockTest::dwgBytes(const CVyDbCustBlockGraph* graph)
{
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createNew(OdDbFiler::kFileFiler, graph->database());
  graph->dwgOutFields(filer);
  OdStreamBuf* stream = filer->stream();
  std::string bytes(static_cast<std::size_t>(stream->length()), '\0');
  stream->rewind();
  if (!bytes.empty())
    stream->getBytes(&bytes[0], static_cast<OdUInt32>(bytes.size()));
  return bytes;
}

OdResult CustBlockTest::readDwg(CVyDbCustBlockGraph* graph, const std::string& bytes)
{
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createNew(OdDbFiler::kFileFiler, graph->database());
  filer->setStream(OdFlatMemStream::createNew(bytes.data(), bytes.size()).get());
  try {
    return graph->dwgInFields(filer);
  } catch (const OdError& e) {
    return e.code();
  }
}
} // namespace noru::test::custblocks
