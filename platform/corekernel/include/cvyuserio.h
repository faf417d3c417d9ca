#pragma once

#include <functional>
#include <vector>

#include "DbObjectId.h"
#include "Ge/GePoint3d.h"
#include "corekernel_export.h"
#include "cvyfilenametypes.h"
#include "cvystring.h"

class CVyEdInputTracker;
class CVySelectionSetImplPrivate;
class CVyView;
class OdDbEntity;

// The user input and output of one document: its prompts and its command line. The user input
// area implements it; the document hands it out (CVyDocument::GetVyUserIO).
class CVyUserIO : public CVyUserIOFileNameTypes
{
public:
  virtual ~CVyUserIO() = default;

  // One line on the command line of the document.
  virtual void Write(const CVyString& text) = 0;

  // A question as a message box (useDialog) or on the command line with its buttons as keywords:
  // -5005 with the chosen button's keyword in GetUserInput ("_YES", "_No", ...), -5002 for
  // cancel, -5001 without an engine.
  virtual int MessageBox(bool /*useDialog*/, const CVyString& /*text*/, const CVyString& /*caption*/,
                         unsigned int /*type*/)
  {
    return -5001;
  }
  // The text of the last answer.
  virtual const CVyString& GetUserInput() const
  {
    static const CVyString none;
    return none;
  }
  // An answer the running command refused, with the message it shows: on the command line, and
  // for whoever drives the input (a script that nobody else can correct ends there).
  virtual void Refuse(const CVyString& message) { Write(message); }
  // One entity picked at the document's prompt, for callers outside a command: the input
  // engine's result code with the entity and the pick point; 0 when this input picks none.
  virtual int PickEntity(const CVyString& /*prompt*/, OdDbObjectId& /*entity*/, OdGePoint3d& /*point*/) { return 0; }
  // A selection asked at the document's prompt into the caller's set, for callers outside a
  // command, so that the set's own settings (duplicates, nested and subentity picks) and the
  // offered keywords apply: the input engine's result code; 0 when this input selects none.
  virtual int SelectInto(CVySelectionSetImplPrivate& /*set*/, int /*mode*/, int /*keywordMask*/,
                         const CVyString& /*selectPrompt*/, const CVyString& /*removePrompt*/,
                         const std::function<bool(const OdDbEntity*)>* /*filter*/,
                         std::vector<OdGePoint3d>& /*points*/, bool /*single*/, int /*removeFlags*/)
  {
    return 0;
  }
  // A zoom-scale answer ("2", "2X", "1/4XP") as the factor for the view: 5100, or -5001 for
  // text that is none (the scale then stays as it was).
  virtual int GetZoomScale(double* /*scale*/, const CVyString& /*text*/, const CVyView* /*view*/) const
  {
    return -5001;
  }

  // The question as the command line shows it.
  virtual CVyString GetPrompt(const CVyString& question) const { return question; }
  // A point, distance or angle asked with a tracker that follows the cursor, measured from base
  // when given (noBaseLine: no rubber line drawn from it): 5100 with the answer, or the engine's
  // result; -5001 where this input asks none.
  virtual int AskPoint(const CVyString& /*prompt*/, const OdGePoint3d* /*base*/, CVyEdInputTracker* /*tracker*/,
                       bool /*noBaseLine*/, OdGePoint3d& /*point*/)
  {
    return -5001;
  }
  virtual int AskDist(const CVyString& /*prompt*/, const OdGePoint3d* /*base*/, CVyEdInputTracker* /*tracker*/,
                      bool /*noBaseLine*/, double& /*distance*/)
  {
    return -5001;
  }
  virtual int AskAngle(const CVyString& /*prompt*/, const OdGePoint3d* /*base*/, CVyEdInputTracker* /*tracker*/,
                       bool /*noBaseLine*/, double& /*angle*/)
  {
    return -5001;
  }
};
