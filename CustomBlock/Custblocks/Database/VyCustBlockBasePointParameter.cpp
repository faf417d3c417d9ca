/*
 * Holds one point that marks where a block's origin should lie, and shifts the block so that this
 * point ends up at the origin again. An evaluation runs BeginEvaluate, Evaluate and EndEvaluate in
 * that order; the shift happens in EndEvaluate, and only after an Evaluate that succeeded. The
 * shifts add up in m_currentTranslate, which Reset uses to move the entities back,
 * DecomposeInstanceForSave to take the other parameters back, and SaveInstance and LoadInstance to
 * carry the sum through a result buffer chain.
 */
#include "VyCustBlockBasePointParameter.h"

#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "VyCustBlockParameterImpl.h"
#include "VyDbCustBlockGraph.h"

#include <QCoreApplication>

ODRX_DEFINE_MEMBERS(CVyCustBlockBasePointParameter, CVyCustBlockParameter)

class CVyCustBlockBasePointParameterImpl : public CVyCustBlockParameterImpl
{
public:
  // One point is asked for here; the methods below index m_points[0] without checking the size.
  CVyCustBlockBasePointParameterImpl() : CVyCustBlockParameterImpl(1) {}

  // Moves the block's entities by v and, when asked, its references' insertion points by -v
  // through each reference's own transform, so that every reference keeps its look.
  static void TranslateBlock(const OdDbObjectId& blockId, const OdGeVector3d& v, bool ignoreEntities,
                             bool modifyReferences)
  {
    // A zero shift returns before anything is opened, so no entity or reference is opened for
    // write without need.
    if (v.isZeroLength())
      return;
    // A null block id ends here too: nothing opens, the cast gives null and the entities stay
    // where they are.
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForRead).get());
    if (block.isNull())
      return;
    const OdGeMatrix3d m = OdGeMatrix3d().setToTranslation(v);
    if (!ignoreEntities)
      for (OdDbObjectIteratorPtr it = block->newIterator(true, true); !it->done(); it->step())
        if (OdDbEntityPtr entity = OdDbEntity::cast(it->objectId().openObject(OdDb::kForWrite).get()))
          entity->transformBy(m);
    if (modifyReferences) {
      OdDbObjectIdArray ids;
      block->getBlockReferenceIds(ids, true, false);
      for (const OdDbObjectId& id : ids) {
        OdDbBlockReferencePtr reference = OdDbBlockReference::cast(id.openObject(OdDb::kForWrite).get());
        if (reference.isNull())
          continue;
        // The new insertion point is the block-space point -v seen through the old transform. With
        // v = (-5,0,0) and a reference at (100,0,0) scaled by 2, it becomes 100 + 2*5 = 110; an
        // entity point at x = 5 showed at 110 before, and now lies at 0 and still shows at 110.
        OdGePoint3d p = OdGePoint3d::kOrigin - v;
        reference->setPosition(p.transformBy(reference->blockTransform()));
      }
    }
  }

  // Moves every other parameter's points by v; with endEvaluation their grips follow.
  void TranslateGraph(const OdGeVector3d& v, bool endEvaluation)
  {
    // Without a graph there are no other parameters to move, so this is a quiet no-op.
    CVyDbCustBlockGraphPtr graph = GetGraph();
    if (graph.isNull())
      return;
    for (int id : graph->GetAllNodeIds()) {
      // The parameter's own point is left out, because EndEvaluate sets it to the origin itself;
      // moving it here as well would count the shift twice.
      if (id == m_elementId)
        continue;
      CVyCustBlockParameterPtr p = CVyCustBlockParameter::cast(graph->GetNode(id).get());
      if (p.isNull())
        continue;
      const unsigned n = p->GetPointCount();
      // Both positions of all points are read before the first one is written, so a setter that
      // also adjusts another point or the updated position cannot feed a shifted value into the
      // sums below.
      std::vector<OdGePoint3d> current, updated;
      for (unsigned i = 0; i < n; ++i) {
        current.push_back(p->GetCurrentPosition(i));
        updated.push_back(p->GetUpdatedPosition(i));
      }
      for (unsigned i = 0; i < n; ++i)
        p->SetCurrentPosition(i, current[i] + v);
      for (unsigned i = 0; i < n; ++i)
        p->SetUpdatedPosition(i, updated[i] + v);
      if (endEvaluation) {
        // The other parameter gets a context of its own with a null block id, not the one of the
        // running evaluation.
        CVyDbCustBlockGraphEvaluationContext fresh(OdDbObjectId(), 0);
        p->EndEvaluate(&fresh);
      }
    }
  }

  // True only between a successful Evaluate and the next EndEvaluate, BeginEvaluate or Reset;
  // without it EndEvaluate moves nothing.
  bool m_evaluated = false;
  // Sum of the shifts applied to the block's contents since the last Reset or load. It has to
  // change together with the entities, or Reset moves them back by the wrong amount.
  OdGeVector3d m_currentTranslate;
};

CVyCustBlockBasePointParameter::CVyCustBlockBasePointParameter()
  : CVyCustBlockParameter(new CVyCustBlockBasePointParameterImpl)
{}
CVyCustBlockBasePointParameter::CVyCustBlockBasePointParameter(CVyCustBlockBasePointParameterImpl* impl)
  : CVyCustBlockParameter(impl)
{}

// The cast relies on both constructors handing the base class an Impl of this type; a derived
// class that uses the protected constructor has to pass one derived from it.
CVyCustBlockBasePointParameterImpl* CVyCustBlockBasePointParameter::BaseImpl() const
{
  return static_cast<CVyCustBlockBasePointParameterImpl*>(ParameterImpl());
}

OdString CVyCustBlockBasePointParameter::GetBaseName() const
{
  // Translated at each call, so the name follows the translator installed at that moment.
  return OdString(QCoreApplication::translate("custblock_element", "Base Point").toStdWString());
}

bool CVyCustBlockBasePointParameter::BeginEvaluate(CVyDbCustBlockGraphEvaluationContext* context)
{
  if (!CVyCustBlockParameter::BeginEvaluate(context))
    return false;
  // Clears what an evaluation that never reached EndEvaluate may have left behind.
  BaseImpl()->m_evaluated = false;
  return true;
}

bool CVyCustBlockBasePointParameter::Evaluate(CVyDbCustBlockGraphEvaluationContext* context)
{
  if (!CVyCustBlockParameter::Evaluate(context))
    return false;
  // Set only after the base class has succeeded, so a failed Evaluate leaves the block unmoved.
  BaseImpl()->m_evaluated = true;
  return true;
}

bool CVyCustBlockBasePointParameter::EndEvaluate(CVyDbCustBlockGraphEvaluationContext* context)
{
  CVyCustBlockBasePointParameterImpl& d = *BaseImpl();
  // The shift that takes the point back to the origin: updated = (3,2,0) gives v = (-3,-2,0). The
  // entities and the other parameters move by v, updated becomes (0,0,0) and m_currentTranslate
  // grows by (-3,-2,0). A second EndEvaluate then finds v zero and does nothing more.
  const OdGeVector3d v = OdGePoint3d::kOrigin - d.m_points[0].updated;
  if (!v.isZeroLength() && d.m_evaluated) {
    // Without a context the block id is null and both flags are false, so only the parameters in
    // the graph move.
    const OdDbObjectId blockId = context ? context->GetCurrentBlockId() : OdDbObjectId();
    d.TranslateBlock(blockId, v, context && context->IgnoreBlockEntities(),
                     context && context->ModifyBlockReferences());
    d.TranslateGraph(v, true);
    d.m_points[0].updated = OdGePoint3d::kOrigin;
    d.m_currentTranslate += v;
  }
  // Cleared even when nothing moved, so that each shift needs an Evaluate of its own.
  d.m_evaluated = false;
  return CVyCustBlockParameter::EndEvaluate(context);
}

bool CVyCustBlockBasePointParameter::Reset(CVyDbCustBlockGraphEvaluationContext* context)
{
  CVyCustBlockBasePointParameterImpl& d = *BaseImpl();
  d.m_evaluated = false;
  // Takes the entities back by the whole sum, however many evaluations built it up: after shifts
  // of (-3,0,0) and (1,0,0) they move by (2,0,0). The sum is then zeroed, so a repeated Reset does
  // not move them again.
  if (!d.m_currentTranslate.isZeroLength()) {
    const OdDbObjectId blockId = context ? context->GetCurrentBlockId() : OdDbObjectId();
    d.TranslateBlock(blockId, -d.m_currentTranslate, context && context->IgnoreBlockEntities(),
                     context && context->ModifyBlockReferences());
    d.m_currentTranslate = OdGeVector3d();
  }
  return CVyCustBlockParameter::Reset(context);
}

bool CVyCustBlockBasePointParameter::Transform(const OdGeMatrix3d& matrix, bool)
{
  // An identity matrix counts as success with nothing to do. Otherwise the updated and current
  // positions move together, while the defined one stays.
  if (matrix.isEqualTo(OdGeMatrix3d::kIdentity))
    return true;
  CVyCustBlockParameterPoint& point = BaseImpl()->m_points[0];
  point.updated.transformBy(matrix);
  point.current.transformBy(matrix);
  return true;
}

void CVyCustBlockBasePointParameter::ComposeInstanceForLoad()
{
  CVyCustBlockParameter::ComposeInstanceForLoad();
  BaseImpl()->m_currentTranslate = OdGeVector3d();
  // With the sum at zero the instance counts as unshifted, so the current position starts from the
  // defined one.
  SetCurrentPosition(0, GetDefinedPosition(0));
}

void CVyCustBlockBasePointParameter::DecomposeInstanceForSave()
{
  CVyCustBlockParameter::DecomposeInstanceForSave();
  CVyCustBlockBasePointParameterImpl& d = *BaseImpl();
  // Takes the shift out of the other parameters before a save, without ending an evaluation on
  // them. The sum itself is kept.
  if (!d.m_currentTranslate.isZeroLength())
    d.TranslateGraph(-d.m_currentTranslate, false);
}

bool CVyCustBlockBasePointParameter::LoadInstance(OdResBufPtr& cursor, CVyDbCustBlockGraphInstanceContext* context)
{
  if (!CVyCustBlockParameter::LoadInstance(cursor, context))
    return false;
  CVyCustBlockBasePointParameterImpl& d = *BaseImpl();
  d.m_evaluated = false;
  // The base class has consumed its own items by now, so the cursor stands where SaveInstance put
  // the vector. It moves on only when the item is ours.
  if (!cursor.isNull() && cursor->restype() == 5009) {
    d.m_currentTranslate = cursor->getVector3d();
    cursor = cursor->next();
    return true;
  }
  // With no stored vector the shift is worked out from the point: defined (1,0,0) and current
  // (4,0,0) give (3,0,0). The result is still false, although the sum has been set.
  d.m_currentTranslate = d.m_points[0].current - d.m_points[0].defined;
  return false;
}

OdResBufPtr CVyCustBlockBasePointParameter::SaveInstance(CVyDbCustBlockGraphInstanceContext* context) const
{
  OdResBufPtr chain = CVyCustBlockParameter::SaveInstance(context);
  // Goes after the base class's items, the order in which LoadInstance reads them; with no base
  // items it is the whole chain.
  OdResBufPtr rb = OdResBuf::newRb(5009);
  rb->setVector3d(BaseImpl()->m_currentTranslate);
  if (chain.isNull())
    return rb;
  chain->last()->setNext(rb);
  return chain;
}

bool CVyCustBlockBasePointParameter::NeedEvaluate() const
{
  if (CVyCustBlockParameter::NeedEvaluate())
    return true;
  const CVyCustBlockParameterPoint& point = BaseImpl()->m_points[0];
  // Either position away from the origin asks for an evaluation, even when the base class sees no
  // need for one.
  return !point.updated.isEqualTo(OdGePoint3d::kOrigin) || !point.current.isEqualTo(OdGePoint3d::kOrigin);
}

bool CVyCustBlockBasePointParameter::IsValid() const { return true; }
bool CVyCustBlockBasePointParameter::IsUnique() const { return true; }
bool CVyCustBlockBasePointParameter::IsAlwaysVisible() const { return true; }
int CVyCustBlockBasePointParameter::GetPriority() const { return 4; }

OdResult CVyCustBlockBasePointParameter::dwgInFields(OdDbDwgFiler* filer, CVyDbCustBlockGraph* graph)
{
  CVyCustBlockParameter::dwgInFields(filer, graph);
  // Belongs to a running evaluation and not to the drawing, so an object just read starts with it
  // cleared.
  BaseImpl()->m_evaluated = false;
  return eOk;
}

void CVyCustBlockBasePointParameter::dwgOutFields(OdDbDwgFiler* filer, const CVyDbCustBlockGraph* graph) const
{
  CVyCustBlockParameter::dwgOutFields(filer, graph);
}

OdResult CVyCustBlockBasePointParameter::dxfInFields(OdDbDxfFiler* filer, CVyDbCustBlockGraph* graph)
{
  return CVyCustBlockParameter::dxfInFields(filer, graph);
}

void CVyCustBlockBasePointParameter::dxfOutFields(OdDbDxfFiler* filer, const CVyDbCustBlockGraph* graph) const
{
  CVyCustBlockParameter::dxfOutFields(filer, graph);
}

unsigned CVyCustBlockBasePointParameter::GetMaxPointCount() const { return 0; }
// Fixed at true: SetChain below drops its argument.
bool CVyCustBlockBasePointParameter::IsChain() const { return true; }
void CVyCustBlockBasePointParameter::SetChain(bool) {}

OdGeVector3d CVyCustBlockBasePointParameter::GetCurrentTranslate() const
{
  AssertReadEnabled();
  return BaseImpl()->m_currentTranslate;
}

void CVyCustBlockBasePointParameter::SetCurrentTranslate(const OdGeVector3d& translate)
{
  BaseImpl()->m_currentTranslate = translate;
}
