#pragma once

#include <memory>

#include "CmColor.h"
#include "Ge/GePoint3d.h"
#include "Ge/GePoint3dArray.h"
#include "OdString.h"
#include "RxObject.h"

class OdDbSelectionSet;
class OdGsView;

namespace OdEd
{
// Prompt options: an empty answer raises OdEdEmptyInput instead of giving the default.
enum InputOptions
{
  kInpThrowEmpty = 0x2
};
// Selection options: one pass (a pick or a window) ends the selection, without an Enter.
enum SelectOptions
{
  kSelSinglePass = 0x4
};
} // namespace OdEd

// Shows something while a prompt waits (a rubber band, a dragged copy).
class ODSDK_EXPORT OdEdInputTracker : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdEdInputTracker);

public:
  // Number of drawables added to the view.
  virtual int addDrawables(OdGsView* view) = 0;
  virtual void removeDrawables(OdGsView* view) = 0;
};

using OdEdInputTrackerPtr = OdSmartPtr<OdEdInputTracker>;

// A tracker of a point prompt: follows the cursor.
class ODSDK_EXPORT OdEdPointTracker : public OdEdInputTracker
{
  ODRX_DECLARE_MEMBERS(OdEdPointTracker);

public:
  virtual void setValue(const OdGePoint3d& value) = 0;
};

using OdEdPointTrackerPtr = OdSmartPtr<OdEdPointTracker>;

// The prompts a command asks through. Keywords come as one string: local names separated by
// blanks, optionally followed by "_" and the global names. A cancel raises OdEdCancel, a keyword
// answer OdEdKeyword (index and text), any other failure OdError.
class ODSDK_EXPORT OdEdUserIO : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdEdUserIO);

public:
  // True: a user can answer.
  virtual bool interactive();
  // The keyword's index, -1 for an empty answer.
  virtual int getKeyword(const OdString& prompt, const OdString& keywords, int defaultIndex = -1,
                         int options = 0, OdEdInputTracker* tracker = nullptr) = 0;
  virtual int getInt(const OdString& prompt, int options = 0, int defaultValue = 0,
                     const OdString& keywords = OdString::kEmpty, OdEdInputTracker* tracker = nullptr) = 0;
  virtual double getReal(const OdString& prompt, int options = 0, double defaultValue = 0.0,
                         const OdString& keywords = OdString::kEmpty,
                         OdEdInputTracker* tracker = nullptr) = 0;
  // Options bit 1: blanks belong to the answer.
  virtual OdString getString(const OdString& prompt, int options = 0,
                             const OdString& defaultValue = OdString::kEmpty,
                             const OdString& keywords = OdString::kEmpty,
                             OdEdInputTracker* tracker = nullptr) = 0;
  virtual void putString(const OdString& text) = 0;
  virtual std::shared_ptr<OdCmColor> getCmColor(const OdString& prompt, int options = 0,
                                                const OdCmColor* defaultValue = nullptr,
                                                const OdString& keywords = OdString::kEmpty,
                                                OdEdInputTracker* tracker = nullptr) = 0;
  // Options bit 1: a file to save, else one to open.
  virtual OdString
  getFilePath(const OdString& prompt, int options = 0, const OdString& dialogCaption = OdString::kEmpty,
              const OdString& defaultExtension = OdString::kEmpty,
              const OdString& fileName = OdString::kEmpty, const OdString& filter = OdString::kEmpty,
              const OdString& keywords = OdString::kEmpty, OdEdInputTracker* tracker = nullptr) = 0;
  // Writes the text through putString.
  virtual void putError(const OdString& text);
  virtual OdGePoint3d getLASTPOINT() const = 0;
  virtual void setLASTPOINT(const OdGePoint3d& point) = 0;
  virtual OdEdPointTrackerPtr createRubberBand(const OdGePoint3d& base) = 0;
  virtual OdEdPointTrackerPtr createRectFrame(const OdGePoint3d& base) = 0;
  virtual OdGePoint3d getPoint(const OdString& prompt, int options = 0,
                               const OdGePoint3d* basePoint = nullptr,
                               const OdString& keywords = OdString::kEmpty,
                               OdEdPointTracker* tracker = nullptr) = 0;
  virtual double getAngle(const OdString& prompt, int options = 0, double defaultValue = 0.0,
                          const OdString& keywords = OdString::kEmpty,
                          OdEdInputTracker* tracker = nullptr) = 0;
  virtual double getDist(const OdString& prompt, int options = 0, double defaultValue = 0.0,
                         const OdString& keywords = OdString::kEmpty,
                         OdEdInputTracker* tracker = nullptr) = 0;
  virtual void setPickfirst(OdDbSelectionSet* selection) = 0;
  virtual OdSmartPtr<OdDbSelectionSet> pickfirst() = 0;
  virtual OdCmColor getColor(const OdString& prompt, int options = 0, const OdCmColor* defaultValue = nullptr,
                             const OdString& keywords = OdString::kEmpty,
                             OdEdInputTracker* tracker = nullptr) = 0;
  virtual OdSmartPtr<OdDbSelectionSet> select(const OdString& prompt, int options = 0,
                                              const OdDbSelectionSet* defaultValue = nullptr,
                                              const OdString& keywords = OdString::kEmpty,
                                              OdEdInputTracker* tracker = nullptr,
                                              OdGePoint3dArray* pickedPoints = nullptr) = 0;
};

using OdEdUserIOPtr = OdSmartPtr<OdEdUserIO>;
