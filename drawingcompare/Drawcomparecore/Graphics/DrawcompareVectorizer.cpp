/*
 * Draws each drawable through the SDK's vectorizer while keeping the context's current node
 * matched to the drawable being drawn. doDraw filters first, then pushes a node, lets the base
 * class draw, which comes back here for nested drawables, and pops.
 */
#include "DrawcompareVectorizer.h"

#include "DbHatch.h"
#include "OdError.h"

namespace Drawcompare
{
ODRX_DEFINE_RTTI_MEMBERS(GiContextForDbDatabase, OdGiContextForDbDatabase)
OdRxObjectPtr GiContextForDbDatabase::pseudoConstructor()
{
  return OdRxObjectPtr(OdRxObjectImpl<GiContextForDbDatabase>::createObject());
}
ODRX_DEFINE_INIT_MEMBERS(GiContextForDbDatabase, OdGiContextForDbDatabase,
                         "Drawcompare::GiContextForDbDatabase", &GiContextForDbDatabase::pseudoConstructor,
                         OdDb::kDHL_CURRENT, 0, 0, "", "", 0)

Vectorizer::Vectorizer()
{
  OdUInt32 flags = this->flags();
  flags &= ~static_cast<OdUInt32>(kSuppressViewportDraw);
  flags |= kDrawLayerOff | kDrawLayerFrozen;
  setFlags(flags);
  setViewport(&m_viewport);
}

OdGiViewport& Vectorizer::viewport() const { return m_viewport; }

bool Vectorizer::doDraw(OdUInt32 drawableFlags, const OdGiDrawable* drawable)
{
  if (!drawable)
    return true;
  if (m_pIgnoredEntities)
    for (OdRxClass* cls : *m_pIgnoredEntities) {
      // queryX hands back a counted reference, so it is released at once; only whether the class
      // answers matters.
      if (OdRxObject* answer = drawable->queryX(cls)) {
        answer->release();
        return true;
      }
    }
  bool fillSwitched = false;
  if (OdRxObject* hatch = drawable->queryX(OdDbHatch::desc())) {
    hatch->release();
    if (m_bIgnoreHatch)
      return true;
    // The mode must be on before the base class draws, since the context otherwise reports no
    // fill.
    if (auto* giContext = dynamic_cast<GiContextForDbDatabase*>(context())) {
      giContext->setFillMode(true);
      fillSwitched = true;
    }
  }
  if (Context* ctx = GetContext())
    ctx->Push(drawable);
  bool result = true;
  try {
    result = OdGiBaseVectorizer::doDraw(drawableFlags, drawable);
  } catch (const OdError&) {
    result = true;
  }
  // Reached after an OdError too, so the next sibling does not end up under the failed drawable's
  // node.
  if (Context* ctx = GetContext())
    ctx->Pop();
  if (fillSwitched)
    if (auto* giContext = dynamic_cast<GiContextForDbDatabase*>(context()))
      giContext->setFillMode(false);
  return result;
}
} // namespace Drawcompare
