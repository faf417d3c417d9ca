#pragma once

#include <QString>

#include <map>
#include <vector>

#include "Dataextract/Settings/cvyextractionsettings.h"
#include "Dataextract/Settings/cvyfilehandling.h"
#include "Dataextract/Settings/dataextract_export.h"

class OdDbDatabase;
class OdDbObject;
class OdDbTable;

// The whole-file operations of an extraction: its settings file and the text files of its table.
class DATAEXTRACT_EXPORT CDataextractHelper
{
public:
  // Reads the settings file into the records. A missing or empty file leaves them as they are;
  // a file that cannot be read or breaks off answers a status that says where (and what came
  // before stays applied), and is warned about.
  static CVySettingsReadStatus loadSetting(const CVyString& path, CVyDataSourceSettings* source,
                                           CVySelectObjectSettings* objects,
                                           CVySelectPropertySettings* properties,
                                           CVyRefinedDataSettings* refined, CVyOutputSettings* output,
                                           CVyTableStyleSettings* tableStyle);

  // Appends the files of the folder matching any of the patterns (case ignored, hidden files
  // left out), and with subfolders those of its subfolders, as absolute native paths not in the
  // list yet. Linked folders are not followed and the walk stops at a fixed depth, so a link to
  // a parent folder lists nothing twice.
  static void iterateFiles(const CVyString& folder, bool subfolders, const std::vector<CVyString>& patterns,
                           std::vector<CVyString>& files);
  // The first source folder whose path equals the path, case ignored; null when none.
  static CVyFolderSettings* getFolderSetting(CVyDataSourceSettings* source, const CVyString& folder);

  // A full turn in the drawing's angular units ("360", "360d", "400g", radians, "N 90d E").
  static CVyString getOda2PIString(OdDbDatabase* db);
  // An entity's transparency: "ByLayer", "ByBlock" or its percentage; empty for anything else.
  static CVyString ConvertTransparencyToText(const OdDbObject* object);
  // A colour property's text with the standard names written as the program shows them.
  static CVyString colourText(const CVyString& text);

  // The table's cells as a file chosen by the path's suffix ("csv" or "txt", any case); false
  // for another suffix or when the file could not be written.
  static bool createExternalFile(const OdDbTable& table, const CVyString& path, QString* error = nullptr);
  // Every row, fields in double quotes, separated by commas; UTF-8 with a byte order mark.
  static bool createCSVFile(const OdDbTable& table, const CVyString& path, QString* error = nullptr);
  // Every row but the first in reading order, fields separated by tabs; UTF-8.
  static bool createTXTFile(const OdDbTable& table, const CVyString& path, QString* error = nullptr);
  // No spreadsheet format is produced.
  static bool createXLSFile(const OdDbTable& table, const CVyString& path);

  // Appends "Count", "Name" and the titles of the checked properties, leaving out a property
  // title that repeats a shown Count or Name column.
  static void addColumns(const std::map<CVyString, CVyStorage>& properties, bool countColumn, bool nameColumn,
                         std::vector<CVyString>& columns);
  // Appends the rows of the objects (entry 0, the count, still empty): each with count 1, or,
  // combining, one row per group of equal rows, counted, where its first member stood.
  static void appendCountedRows(std::vector<std::vector<CVyString>> rows, bool combine,
                                std::vector<std::vector<CVyString>>& rowList);

  // The bytes the writers put in a file.
  static QByteArray csvText(const OdDbTable& table);
  static QByteArray txtText(const OdDbTable& table);
};
