#pragma once

#include <QStringList>

#include <vector>

#include "OdCodePage.h"
#include "cvyfilenametypes.h"
#include "cvystring.h"
#include "filepicker_export.h"

// The kernel's file dialog, reached through the services hub. A question asks the
// scripted-answer seam first (kind "FileDialog": result 1 with the path, or the list of paths,
// as value; any other result cancels); with the interface off and no answer it cancels; else
// it shows Qt's file dialog.
// Results: 5100 a name was chosen, -5002 cancelled, -5001 bad arguments.
class FILEPICKER_EXPORT CVyFileDialog
{
public:
  using RetVal = CVyUserIOFileNameTypes::_FileNameRetVal;
  using Type = CVyUserIOFileNameTypes::_FileNameType;
  using Flags = CVyUserIOFileNameTypes::_FileNameFlags;

  // Start and end of the picker's session: the folder last chosen in is remembered between.
  static void Create();
  static void Destroy();

  // One file. parent: native id of the parent window (0: none); type: open an existing file or
  // save; title; defaultName: a default file name, or an extension (".dwg" or "dwg") added
  // to a saved name without one; filter: "description&patterns&..." with patterns joined by
  // ";" (empty: all files); initialPath: the folder to start in; filterIndex (may be null): in,
  // the filter to preselect (-1 none), out, the one used. extra and codePage are passed on
  // unchanged.
  static int GetFileName(RetVal* retVal, CVyString* result, qint64 parent, Type type, const CVyString& title,
                         const CVyString& defaultName, const CVyString& filter, const CVyString& initialPath,
                         int* filterIndex, CVyString* extra, Flags flags, OdCodePageId** codePage);
  // Several existing files; the chosen names are appended to results.
  static int GetFileNames(RetVal* retVal, std::vector<CVyString>* results, qint64 parent, Type type,
                          const CVyString& title, const CVyString& defaultName, const CVyString& filter,
                          const CVyString& initialPath, int* filterIndex, CVyString* extra, Flags flags,
                          OdCodePageId** codePage);

  // The kernel's filter notation as Qt name filters: "Drawing (*.dwg)&*.dwg&&" gives
  // "Drawing (*.dwg) (*.dwg)"; empty parts are skipped, so single and double "&" both separate.
  static QStringList ParseFilter(const CVyString& filter);
  static QString LastFolder();
};
