#pragma once

class CVyDatabaseImpl;
class OdDbDwgFiler;

// The undo records of reference editing and of the block editor (4686 to 4690): applying one restores the edit state it
// names and writes its mirror, the same body with the first flag inverted, so the next
// application does the opposite. A record whose stack is empty, or whose database is not open,
// is skipped and logged.
class CVyRefEditUndo
{
public:
  static constexpr int kRefEditRecord = 4686;
  static constexpr int kRefSetRecord = 4687;
  static constexpr int kRefTranslationRecord = 4688;
  static constexpr int kObjectFlagRecord = 4689;
  static constexpr int kBlockEditRecord = 4690;

  static bool Handles(int id) { return id >= kRefEditRecord && id <= kBlockEditRecord; }
  // reader stands behind the id; the mirror goes to the drawing's undo filer.
  static void Apply(CVyDatabaseImpl* db, int id, OdDbDwgFiler* reader);
  // As Apply, the mirror written to the given filer (none when null).
  static void Apply(CVyDatabaseImpl* db, int id, OdDbDwgFiler* reader, OdDbDwgFiler* mirror);
};
