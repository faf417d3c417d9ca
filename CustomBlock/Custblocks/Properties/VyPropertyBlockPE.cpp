/*
 * Rewrites a selection's class list in two passes: authoring extensions mixed with others collapse
 * into the plain entities' class, then the instance extension drops out.
 */
#include "VyPropertyBlockPE.h"

// The classes of this header are defined with their extensions in Properties/.

namespace
{
bool derivesFrom(const OdRxClass* cls, const OdRxClass* base) { return cls && base && cls->isDerivedFrom(base); }
} // namespace

bool VyFilterCustomBlockPaletteClasses(OdArray<const OdRxClass*>& classes)
{
  const OdRxClass* editorPE = CVyPropertyBlockEditorEntityPE::desc();
  const OdRxClass* instancePE = CVyPropertyBlockInstancePE::desc();
  bool changed = false;
  if (editorPE) {
    bool editor = false;
    bool other = false;
    for (const OdRxClass* cls : classes)
      (derivesFrom(cls, editorPE) ? editor : other) = true;
    if (editor && other) {
      OdArray<const OdRxClass*> kept;
      for (const OdRxClass* cls : classes)
        if (!derivesFrom(cls, editorPE))
          kept.append(cls);
      // One entry replaces all the dropped ones: {flip, linear, other} becomes {other, plain}.
      kept.append(CVyPropertyBlockEditorEntityPE::GetBasePEClass());
      classes = kept;
      changed = true;
    }
  }
  if (instancePE && classes.size() > 1) {
    OdArray<const OdRxClass*> kept;
    for (const OdRxClass* cls : classes)
      if (cls != instancePE)
        kept.append(cls);
    // When all entries are the instance class, kept is empty and the list stays, so a selection is
    // not left without classes.
    if (kept.size() != classes.size() && !kept.isEmpty())
      classes = kept;
  }
  return changed;
}
