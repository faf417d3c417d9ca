#pragma once

#include <list>

#include "DbDatabase.h"
#include "Ge/GeExtents3d.h"
#include "OdString.h"
#include "SmartPtr.h"
#include "Drawcomparecore/Core/DrawcompareOptions.h"
#include "Drawcomparecore/Core/drawcomparecore_export.h"

namespace Drawcompare
{
class Object;
class TraitsCalculator;
class Contour;
} // namespace Drawcompare

// Everything a comparison produces, from the two drawings to the active preview, with a copy of
// the last request. Stages, each depending on all before it:
//
//   | stage          | valid mark        | holds                                                  |
//   |----------------|-------------------|--------------------------------------------------------|
//   | database       | databaseRead      | sourceDatabase, referenceDatabase, fullCopy             |
//   | comparison     | comparisonValid   | the object trees and their pairing, traitsDatabase,    |
//   |                |                   | the traits calculators' records, differenceExtents     |
//   | result         | resultValid       | the result records of the nodes, the id mappings       |
//   | cloud          | cloudValid        | clouds, cloudExtents                                   |
//   | preview        | previewValid      | previewDatabase                                        |
//   | preview active | previewActive     | the host's display of the preview                      |
//
// A new request is set against the copy (Update): exactly the stages the change makes stale are
// discarded. Every invalidation clears the run state and tells the host to stop showing the
// preview. No lock: Update and the invalidations run on the main thread while no Process runs.
// The fields marked "host" are read or written by the host implementation.
class DRAWCOMPARECORE_EXPORT CDrawcompareCache
{
public:
  CDrawcompareCache();
  virtual ~CDrawcompareCache();
  CDrawcompareCache(const CDrawcompareCache&) = delete;
  CDrawcompareCache& operator=(const CDrawcompareCache&) = delete;

  void InvalidatePreviewActive(bool restoreView);
  void InvalidatePreview(bool restoreView);
  void InvalidateCloud(bool restoreView);
  void InvalidateResult(bool restoreView);
  void InvalidateComparison(bool restoreView);
  void InvalidateDatabase(bool restoreView);
  void Invalidate(bool restoreView) { InvalidateDatabase(restoreView); }

  // Takes a new request: discards what it makes stale, stores it, and answers whether the
  // pipeline has to run.
  bool Update(const CDrawcompareOptions& options);

  bool databaseRead = false;
  OdSmartPtr<OdDbDatabase> sourceDatabase; // host
  OdSmartPtr<OdDbDatabase> referenceDatabase;
  OdSmartPtr<OdDbDatabase> traitsDatabase;
  bool fullCopy = false; // host
  bool comparisonValid = false;
  std::list<Drawcompare::Object*> currentObjects;
  std::list<Drawcompare::Object*> referenceObjects;
  Drawcompare::TraitsCalculator* currentTraits = nullptr;
  Drawcompare::TraitsCalculator* referenceTraits = nullptr;
  bool resultValid = false;
  bool cloudValid = false;
  std::list<Drawcompare::Contour*> clouds;
  bool previewValid = false;
  OdSmartPtr<OdDbDatabase> previewDatabase; // host
  bool previewActive = false;
  OdInt32 savedThreadMode = 3; // host
  CDrawcompareOptions options;
  CDrawcompareOptions::Result state = CDrawcompareOptions::None;
  OdString message;
  // Why the last read of the reference or export failed, as the reader or writer said it.
  OdString failureReason;
  OdGeExtents3d differenceExtents;
  OdGeExtents3d cloudExtents;

private:
  void DeleteClouds();
};
