#pragma once

#include <deque>
#include <vector>

#include "Ge/GePoint3d.h"
#include "cvystring.h"

class CVyTracker;
class CVyUserIOImpl;

// The point-input modifiers typed at a point prompt instead of a point: point filters (.X ...
// .XYZ), FROM, MTP, TRACKING, TT and the one-shot object snaps. Each asks for what it needs
// through nested point requests of the engine and hands back one point or a result code:
// 5100 a point, 5000 nothing, -5001 error, -5003 rejected, otherwise the nested request's code.
// All points are world points. Main thread only.
class CVyGetPointModifier
{
public:
  typedef int InputModifierType;
  enum _Type
  {
    kPointFilter = 1,
    kFrom = 2,
    kMidpoint = 3,
    kTrack = 4,
    kTempTrackPoint = 5,
    kOsnap = 6,
  };
  enum _Mode
  {
    kX = 256,
    kY = 512,
    kZ = 1024,
  };
  struct state
  {
    int kind;
    int axes;
    int snapMode;
    // A point filter asking for its last coordinate: a typed number is that coordinate.
    bool oneAxisLeft = false;
  };

  // None of the three is owned; trackers may be null.
  CVyGetPointModifier(CVyUserIOImpl* io, CVyTracker* tracker, std::vector<CVyTracker*>* trackers);

  int DoGetPoint(InputModifierType type, int axes, OdGePoint3d& point);
  int DoFrom(OdGePoint3d& point);
  int DoMTP(OdGePoint3d& point);
  int DoTrack(OdGePoint3d& point);
  int DoTempTrackPoint(InputModifierType type, OdGePoint3d& point);
  int DoOsnap(const CVyString& name, OdGePoint3d& point);
  int DoOsnapNormal(int mode, OdGePoint3d& point);
  int DoOsnapIntersection(int mode, OdGePoint3d& point);

  // A typed snap name (with its leading "_") to its mode: 5100, or -5001 for none or several.
  int GetOsnapMode(const CVyString& name, int& mode) const;
  bool IsOsnapMode(const CVyString& name, int* mode = nullptr) const;
  CVyString ConvertToString(int mode) const;
  // The OSMODE bit of a snap mode, kept to 16 bits; 0 for none.
  static int SnapBit(int mode);

  void BeginModifier(InputModifierType type, int kind, int axes, int snapMode);
  void EndModifier();
  // The innermost running modifier, or null.
  static const state* GetType();
  // The axes of the innermost modifier; 0 when none runs.
  static int GetMode();
  // Whether the innermost modifier is a point filter that a typed number answers.
  static bool TakesCoordinate();

private:
  int nested(const CVyString& prompt, OdGePoint3d& point, CVyTracker* tracker);
  void notFound(int mode);

  CVyUserIOImpl* m_io;
  CVyTracker* m_tracker;
  std::vector<CVyTracker*> m_noTrackers;
  std::vector<CVyTracker*>* m_trackers;

  static std::deque<state> s_Stack;
};
