#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "corekernel_export.h"
#include "cvystring.h"

class OdTtfDescriptor;

// One style of a TrueType family: its file, and whether it is bold or italic.
class COREKERNEL_EXPORT CVyTTFStyle
{
public:
  CVyString familyName;
  CVyString styleName;
  CVyString fontFile;
  bool bold = false;
  bool italic = false;

  // The face's place in a collection file (0 in a file of one face), and the pitch-and-family
  // byte of text style font flags.
  int faceIndex = 0;
  unsigned char pitchAndFamily = 0;
  CVyString faceName() const { return familyName; }
  // fontFile's name without its folder.
  CVyString fileName() const;
  CVyString fullPath() const { return fontFile; }
  // Whether the face was read from a file of that name (its folder and letter case aside).
  bool isFromFile(const CVyString& file) const;
};

// The fonts of a family, in the order the system lists them.
class COREKERNEL_EXPORT CVyTTFFamily
{
public:
  CVyString name;
  std::vector<CVyTTFStyle> styles;
};

// The TrueType and OpenType fonts installed on the system, read once from fontconfig. Families
// compare without letter case. Safe to use from any thread.
class COREKERNEL_EXPORT CVyTTFDatabase
{
public:
  // The database of the run; null when the system's font list cannot be read.
  static CVyTTFDatabase* instance();

  // A database of the given fonts only (for tests and for a system without fontconfig).
  explicit CVyTTFDatabase(std::vector<CVyTTFStyle> styles);
  ~CVyTTFDatabase();

  const CVyTTFFamily* getFamily(const CVyString& family) const;
  // The style that fits the descriptor's typeface and its bold and italic flags; with exact false
  // the family's closest style when no style matches both flags. Null when the family is unknown.
  const CVyTTFStyle* findByDescriptor(const OdTtfDescriptor& descriptor, bool exact) const;
  std::vector<CVyString> familyNames() const;

private:
  CVyTTFDatabase();
  void add(const CVyTTFStyle& style);

  std::map<QString, CVyTTFFamily> m_families; // keyed by the family name in upper case
};
