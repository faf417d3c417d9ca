#pragma once

#include <vector>

#include "DxfFileFiler.h"

class OdDbMText;
class OdDbObject;

namespace oddxf
{
// The columns of paragraph text as files of 2007 to 2013 hold them (extended data of the first
// text, the further columns as texts of their own).
struct MTextColumns
{
  int type = 0; // 1 static, 2 dynamic
  int count = 0;
  int autoHeight = 0;
  int flowReversed = 0;
  double width = 0.0;
  double gutter = 0.0;
  double definedHeight = 0.0;
  std::vector<double> heights;  // of dynamic columns without automatic height
  std::vector<OdUInt64> linked; // the texts of the further columns
};

// Whether the object is paragraph text with columns in the older form; c gets them.
bool readMTextColumns(const OdDbObject* obj, MTextColumns& c);
// Writes the text in the 2018 form: one MTEXT holding text (the columns' texts joined).
void writeMTextColumns(OutFiler& f, const OdDbMText* mtext, const MTextColumns& c, const OdString& text);
// Whether the text holds its columns in the 2018 form (an embedded object); c gets them.
bool readEmbeddedMTextColumns(const OdDbMText* mtext, MTextColumns& c);
// Writes such a text for a file before 2018, which has no embedded objects: its columns as the
// extended data of files of 2007 to 2013 (all its text in the one MTEXT), before 2007 none.
void writeOlderMTextColumns(OutFiler& f, const OdDbMText* mtext, const MTextColumns& c);
} // namespace oddxf
