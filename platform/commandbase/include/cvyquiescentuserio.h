#pragma once

#include <vector>

#include "DbObjectId.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "OdString.h"
#include "commandbase_export.h"
#include "qpxresbuf.h"

class CVyDocument;
class CVySelectionSetImplPrivate;
class CVyTracker;
class OdEdUserIO;

// The input of a developer-API request made while no command runs: selections by mode over the
// document's drawing, and picks, points and values asked on the document's own input. Results
// are the API's codes: 5100 normal, 5000 none, -5001 error, -5002 cancelled, -5005 keyword.
class COMMANDBASE_EXPORT CVyQuiescentUserIO
{
public:
  explicit CVyQuiescentUserIO(CVyDocument* document);

  // A selection into set by mode: "X" every entity of the drawing in every space, "A" those of
  // the current space, "L" the last one added, "P" what the set held before, "W"/"C" a window or
  // crossing of two points, "WP"/"CP"/"F" by the point list, "I" the pickfirst set, "" or ":S"
  // (and any other mode) asked on the document's input with selectPrompt. Each candidate must
  // pass the document's API filter check (CheckFilter) with the filter list. The set holds the
  // result (5100), or nothing with 5000 when none was found.
  int DoSSGet(const OdString& mode, CVySelectionSetImplPrivate& set, int keywordMask, const OdString& selectPrompt,
              const OdString& removePrompt, const qpx_resbufW* filter, const std::vector<OdGePoint3d>& points,
              bool single, int removalFlags, std::vector<CVyTracker*>* trackers);

  // The same by the input engine's selection mode numbers: 1 (and 4) asked, 2 implied, 3
  // crossing, 5 crossing polygon, 6 fence, 7 last, 8 previous, 9 window, 10 window polygon, 11
  // the whole drawing, 12 box (window or crossing by the corners' order), 14 and 1025 with a
  // point what lies at the first point. The flag 1024 of "everything under the pick box" is
  // accepted with either.
  int DoSSGet(int mode, CVySelectionSetImplPrivate& set, int keywordMask, const OdString& selectPrompt,
              const OdString& removePrompt, const qpx_resbufW* filter, const std::vector<OdGePoint3d>& points,
              bool single, int removalFlags, std::vector<CVyTracker*>* trackers);

  // One entity picked on the document's input: its id and the pick point.
  int DoEntsel(const OdString& prompt, OdDbObjectId& entity, OdGePoint3d& point);
  int DoNentsel(const OdString& prompt, OdDbObjectId& entity, OdGePoint3d& point);
  // The pick reaching into block references: the innermost entity under the point, the matrix
  // from its block's coordinates to the drawing's and the references it lies in, outermost
  // first. With usePoint the point given is the pick, and nothing is asked.
  int DoNentsel(const OdString& prompt, OdDbObjectId& entity, OdGePoint3d& point, bool usePoint,
                OdGeMatrix3d& transform, std::vector<OdDbObjectId>& containers);

  // Enter alone answers 5000 (none), so that the caller tells "nothing" from a value.
  int GetPoint(const OdString& prompt, const OdGePoint3d* base, OdGePoint3d& point);
  int GetDist(const OdString& prompt, const OdGePoint3d* base, double& distance);
  int GetAngle(const OdString& prompt, const OdGePoint3d* base, double& angle);
  int GetOrient(const OdString& prompt, const OdGePoint3d* base, double& angle);
  int GetInt(const OdString& prompt, int& value);
  int GetDouble(const OdString& prompt, double& value);
  int GetKeyword(const OdString& prompt, const OdString& keywords, OdString& keyword);
  int GetString(const OdString& prompt, bool blanks, OdString& value);

  // The document's input, null without a document or command context.
  OdEdUserIO* UserIO() const;

  // From a picked entity into the block references it is, as deep as they go: entity becomes
  // the innermost entity nearest to the world point, transform the matrix from its block's
  // coordinates to the drawing's (times the transform given), and containers gets the
  // references passed, outermost first. False when an object cannot be read.
  static bool NestedPath(OdDbObjectId& entity, const OdGePoint3d& point, OdGeMatrix3d& transform,
                         std::vector<OdDbObjectId>& containers);

private:
  template <class Ask>
  int ask(Ask&& ask);

  CVyDocument* m_document;
};
