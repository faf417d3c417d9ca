/*
 * Holds what a comparison has computed and discards as little of it as a new request allows. The
 * Invalidate methods form a chain from database through comparison, result, cloud and preview to
 * the active display; each first calls the next one down, then drops its own data. Update picks
 * the one entry point that covers the change.
 */
#include "DrawcompareCache.h"

#include "Drawcomparecore/Core/DrawcomparecoreUtils.h"
#include "Drawcomparecore/Core/VyExternalImplementation.h"
#include "Drawcomparecore/Model/DrawcompareContour.h"
#include "Drawcomparecore/Model/DrawcompareObject.h"
#include "Drawcomparecore/Model/DrawcompareTraitsCalculator.h"

namespace
{
CVyExternalImplementation* host()
{
  CDrawcomparecoreUtils* engine = CDrawcomparecoreUtils::Get();
  return engine ? engine->getExternalImplementation() : nullptr;
}

void deleteTrees(std::list<Drawcompare::Object*>& roots)
{
  for (Drawcompare::Object* root : roots)
    delete root;
  roots.clear();
}
} // namespace

CDrawcompareCache::CDrawcompareCache()
  : differenceExtents(Drawcompare::SiBase::Empty()), cloudExtents(Drawcompare::SiBase::Empty())
{}

// The clouds and object trees are held by plain pointers, so they must be deleted here; the host
// is not called.
CDrawcompareCache::~CDrawcompareCache()
{
  DeleteClouds();
  deleteTrees(currentObjects);
  deleteTrees(referenceObjects);
}

void CDrawcompareCache::DeleteClouds()
{
  for (Drawcompare::Contour* cloud : clouds)
    delete cloud;
  clouds.clear();
}

// Ends the display only: the preview drawing stays valid and can be shown again without computing.
void CDrawcompareCache::InvalidatePreviewActive(bool restoreView)
{
  previewActive = false;
  // Before the host is set (or after it is gone) there is nothing shown to take back.
  if (CVyExternalImplementation* h = host())
    h->InvalidatePreviewActive(restoreView);
  state = CDrawcompareOptions::None;
}

void CDrawcompareCache::InvalidatePreview(bool restoreView)
{
  // The host drops its references first, while the drawing is still held here.
  InvalidatePreviewActive(restoreView);
  previewValid = false;
  previewDatabase.release();
}

void CDrawcompareCache::InvalidateCloud(bool restoreView)
{
  InvalidatePreview(restoreView);
  cloudValid = false;
  cloudExtents = Drawcompare::SiBase::Empty();
  DeleteClouds();
}

void CDrawcompareCache::InvalidateResult(bool restoreView)
{
  InvalidateCloud(restoreView);
  resultValid = false;
  // The trees themselves survive, since the comparison stays valid; only the database data of each
  // node goes.
  for (auto* roots : {&currentObjects, &referenceObjects})
    for (Drawcompare::Object* root : *roots)
      Drawcompare::Object::Interate(root, [](Drawcompare::Object* node) { node->ClearDbData(); });
  for (Drawcompare::TraitsCalculator* traits : {currentTraits, referenceTraits})
    if (traits)
      traits->CleanMapping();
}

void CDrawcompareCache::InvalidateComparison(bool restoreView)
{
  // Must come before the trees are deleted, because it walks them.
  InvalidateResult(restoreView);
  comparisonValid = false;
  differenceExtents = Drawcompare::SiBase::Empty();
  deleteTrees(currentObjects);
  deleteTrees(referenceObjects);
  for (Drawcompare::TraitsCalculator* traits : {currentTraits, referenceTraits})
    if (traits)
      traits->Clean();
  traitsDatabase.release();
}

void CDrawcompareCache::InvalidateDatabase(bool restoreView)
{
  InvalidateComparison(restoreView);
  databaseRead = false;
  sourceDatabase.release();
  referenceDatabase.release();
  fullCopy = false;
}

// Answers whether anything must be computed. The tests run from the widest effect to the
// narrowest, so if ignoreText and cloudMargin both change, InvalidateComparison drops the clouds
// as well.
bool CDrawcompareCache::Update(const CDrawcompareOptions& next)
{
  const CDrawcompareOptions& old = options;
  bool answer = true;
  // The resolvers are compared last, so they are not asked when a reload or another database
  // already decides.
  if (next.reload || next.database != old.database || next.referenceFile != old.referenceFile) {
    InvalidateDatabase(false);
  } else if (next.ignoreHatch != old.ignoreHatch || next.ignoreText != old.ignoreText) {
    InvalidateComparison(false);
  } else if (next.explosion != old.explosion) {
    InvalidateResult(false);
  } else if (next.cloudMargin != old.cloudMargin || next.polygonClouds != old.polygonClouds) {
    InvalidateCloud(false);
  } else if (next.showReference != old.showReference || next.referenceColor != old.referenceColor ||
             next.showCurrent != old.showCurrent || next.currentColor != old.currentColor ||
             next.showCommon != old.showCommon || next.showClouds != old.showClouds ||
             next.currentInFront != old.currentInFront || next.cloudColor != old.cloudColor) {
    InvalidatePreview(false);
  } else {
    // Neither field makes the preview drawing stale. Hiding a valid preview without export calls
    // InvalidatePreviewActive(true) and answers false.
    if (next.commonColor != old.commonColor || next.hidden != old.hidden)
      InvalidatePreviewActive(!next.showCommon || next.hidden);
    answer = !previewValid || !next.exportFileName.isEmpty();
  }
  // What was discarded above stays discarded: a new cloudMargin sent while hidden computes nothing
  // now, but the next visible request finds previewValid false and answers true.
  if (next.hidden && next.exportFileName.isEmpty())
    answer = false;
  // Stored only now, because old refers to this same object and the comparisons above need the
  // previous values.
  options = next;
  options.reload = next.reload;
  return answer;
}
