#pragma once

#include <string>

#include "OdCodePage.h"
#include "OdResult.h"
#include "OdString.h"

// Maps between Windows ANSI code page numbers and drawing code-page ids, names the ids as drawing
// headers write them ("ANSI_1252") and converts text to and from a code page's bytes through the
// system's converter (iconv).
class ODSDK_EXPORT OdCharMapper
{
public:
  // The id for an ANSI code page number; 0 and numbers without an id give kDefaultCodePage.
  static OdCodePageId ansiCpToAcadCp(unsigned int ansiCodePage);
  // The ANSI code page number of an id; 0 for CP_UNDEFINED and ids outside the table.
  static unsigned int acadCpToAnsiCp(OdCodePageId id);

  // The description of an id ("ANSI_1252", "DOS437", "ISO8859-1"); false for an id outside 0..44.
  static bool codepageIdToDesc(OdCodePageId id, OdString& description);
  // The id of a description, without regard to case; false (id unchanged) when unknown.
  static bool codepageDescToId(const OdString& description, OdCodePageId& id);

  // Character map file of the installation. The conversions need no table of their own, so a
  // missing file (or none) is accepted; an existing file that cannot be read gives eCantOpenFile.
  static OdResult initialize(const OdString& mapFilePath);

  // Text to a code page's bytes. Characters the code page cannot hold become '?' and give false.
  static bool unicodeToMultiByte(const OdString& text, OdCodePageId codePage, std::string& bytes);
  // Bytes of a code page to text. Invalid bytes become U+FFFD and give false.
  static bool multiByteToUnicode(const std::string& bytes, OdCodePageId codePage, OdString& text);

  static constexpr OdCodePageId kDefaultCodePage = CP_ANSI_1252;
};
