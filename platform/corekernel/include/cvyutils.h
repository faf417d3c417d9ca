#pragma once

#include <QByteArray>
#include <QColor>
#include <QIcon>
#include <QPoint>
#include <QString>
#include <QStringList>

#include "DbEnums.h"
#include "DbObjectId.h"
#include "OdArray.h"
#include "CmColor.h"
#include "cvystring.h"
#include "cvyutilsbase.h"
#include "corekernel_export.h"

class CVyTTFStyle;
class OdDbDatabase;
class OdResBuf;
class QIODevice;
class QTextCodec;
class CVyUnitsFormatter;
class CVyLanguageManager;

// Kernel utilities: program paths, value conversions, assertions, and the theme and icon calls of
// the user interface.
class COREKERNEL_EXPORT CVyUtils : public CVyUtilsBase
{
public:
  // ---- Paths (src/utils/cvyutils.cpp) ----
  // The program's folder and file; from the application object until set.
  static QString applicationDirPath();
  static void setApplicationDirPath(const QString& path);
  static QString applicationFilePath();
  static void setApplicationFilePath(const QString& path);
  // The folder the program was started in; the current folder until set.
  static QString workingDirPath();
  static void setWorkingDirPath(const QString& path);
  // The folder of the active drawing, from the provider the documents area installs; the working
  // folder while there is none.
  static QString activeDocumentsDirectory();
  using ActiveDocumentsDirectoryProvider = QString (*)();
  static void setActiveDocumentsDirectoryProvider(ActiveDocumentsDirectoryProvider provider);

  // ---- Assertions (src/utils/cvyutils.cpp) ----
  // Suppresses every assertion report (start-up switch -ia).
  static void SetIgnoreAll(bool ignore);
  static bool IsIgnoreAll();
  // Routes the SDK's assertions to ImbraAssertFuncA; false restores the handler before it.
  static void UseCustomAssert(bool use);
  // Reports an assertion: logged on the system channel unless ignored. Never stops the program.
  static void ImbraAssertFuncA(const char* file, int line, const char* condition, const char* message,
                               bool flag);

  // ---- Conversions (src/utils/cvyutils_convert.cpp, cvyutils_resbuf.cpp) ----
  // The text form of a resbuf: 5100 when its type has one, -5001 otherwise (text left empty).
  // Booleans give "1"/"0", reals the shortest text that reads back as the same number (with "."),
  // angles radians, points "x,y[,z]", ids and handles hexadecimal handles, binary chunks hex.
  // The units formatter is not consulted yet: the plain forms are used with or without one.
  static int ConvertToString(CVyString& text, const OdResBuf* rb,
                             const CVyUnitsFormatter* formatter = nullptr, int format = 0);
  static int ConvertToString(QString& text, const OdResBuf* rb, const CVyUnitsFormatter* formatter = nullptr,
                             int format = 0);
  static QString ConvertFromArray(const QStringList& list, const QString& separator = QStringLiteral(";"));
  // Binary chunks between resbufs and settings.
  static OdBinaryData ConvertToBinaryData(const QByteArray& bytes);
  static QByteArray ConvertToByteArray(const OdBinaryData& data);
  // "Name" marked for the command line: flag true gives *Name*, false gives "Name".
  static QString quoteString(const QString& text, bool flag = false);
  // A number in the drawing's angle units (AUNITS 0 degrees, 1 d/m/s, 2 grads, 3 radians,
  // 4 surveyor's: degrees) as radians: 5100, or -5001 for an unknown unit or a non-finite number.
  static int ConvertAngle(double& angle, double value, int aunits);
  // World angle (counter-clockwise from X) → angle as the user measures it from ANGBASE in ANGDIR
  // (0 counter-clockwise, 1 clockwise), and back; both in [0, 2π).
  static double getRemAngleOf(double angle, short angdir, double angbase);
  static double getOrientationOf(double angle, short angdir, double angbase);
  // "none" gives the colour method none (200); "BYLAYER", "BYBLOCK", an index 0..256, "r,g,b" or
  // "RGB:r,g,b" give that colour; anything else (case aside) gives the fallback.
  static OdCmColor ConvertStringToColor(const QString& text, const OdCmColor& fallback);
  // The reverse: "BYLAYER", "BYBLOCK", the index, "RGB:r,g,b", "none".
  static QString ConvertColorToString(const OdCmEntityColor& color);
  // "ByLayer", "ByBlock", "Default", or millimetres as "0.25 mm".
  static QString LineWeightToDisplayString(OdDb::LineWeight weight);
  // Size of a unit in metres (1.0 for unitless).
  static double GetUnitScalingFactor(OdDb::UnitsValue units);
  // Short unit name ("mm", "in"); empty for unitless.
  static QString GetStringForUnitScalingFactorShort(OdDb::UnitsValue units);
  // The encoding a byte-order mark names at the device's current position (UTF-8, UTF-16LE/BE,
  // UTF-32LE/BE), or null when there is none. Reads nothing away.
  static QTextCodec* DetermineCharFormat(QIODevice& file);
  static QTextCodec* DetermineCharFormat(const QString& filePath);

  // ---- Theme, icons, screen (implemented in src/ui/cvyutils_ui.cpp) ----
  // Colour of an interface-theme role (roles 0-3, 7, 8).
  static QColor GetQuintarColor(int role);
  // HTML colours of keyword options and of the default keyword on the command line.
  static QString getKwdOptionColor();
  static QString getKwdDefaultColor();
  // Fixed texts of the kernel (3: the failed-command text).
  static QString getBaseString(int id);
  // Icon of the kernel's table (ids 0-13, 26, 29, 35, 43, 58, 59, 61, 62, 78, 79, 138, 139).
  static QIcon GetIcon(int id, int size, bool flag = false);
  static QIcon LoadIconFromResource(const QString& path, int size = 16);
  // A length in pixels scaled by the display factor.
  static int dpiScaled(int pixels);
  static double dpiScaled(double pixels);
  static double dpiFactor();
  // Same value as the UI manager's toolbar icon size.
  static int GetToolbarsIconSize();
  static void SetToolbarsIconSize(int size); // the UI manager keeps it in step with its preference
  static bool isPointOnVisibleScreen(const QPoint& point);
  // Dynamic blocks: support is on in this kernel. The definition a reference stems from: its
  // block when that carries the dynamic block mark (extended data "AcDbDynamicBlockGUID"), or
  // the block an anonymous representation names by handle ("AcDbBlockRepBTag"); null otherwise.
  static bool IsDynBlockSupportEnabled() { return true; }
  // Whether the file holds shapes (a compiled or text shape file that is not a font: a font
  // describes itself in shape 0).
  static bool IsShapeFile(const CVyString& fileName);
  // Installs the program's solid modeller unless one is there; whether one is there to make
  // solids, regions and surfaces.
  static bool LoadModeler();
  // A block name the drawing does not use yet ("A$C" and eight hex digits); empty without a
  // drawing.
  static CVyString GenerateUniqueBlockName(OdDbDatabase* database);
  static OdDbObjectId GetDynBlockId(const OdDbObjectId& blockReferenceId);
  // The same for a block itself (a reference's copy outside a drawing still names its block).
  static OdDbObjectId GetDynBlockDefinition(const OdDbObjectId& blockId);
  // Whether the block carries the dynamic block mark.
  static bool IsDynBlock(const OdDbObjectId& blockId);
  // The name of a dynamic block's definition; empty when the block does not open.
  static CVyString GetDynBlockName(const OdDbObjectId& blockId);
  // Whether the drawing splits dimensions where they cross other objects automatically
  // (DIMBREAK style automation): never in this kernel's drawings.
  static bool IsAutoSplitDimEnabled(OdDbDatabase* /*database*/) { return false; }
  // Whether coordinate systems follow the faces under the cursor (UCSDETECT applies): always so
  // in this kernel.
  static bool isDynamicUcsEnabled() { return true; }

  // ---- Languages (implemented in src/lang/) ----
  static CVyLanguageManager* GetLanguageManager();

  // ---- Fonts and drawings (implemented in src/fonts/) ----
  // 0 when the file at path is a valid font of the type (OdFontType: 1 SHX, 2 TrueType, 3 shape
  // file, 4 big font); 1 when it is missing or unreadable, 2 when it is of another kind.
  static int ValidateFontType(int fontType, const CVyString& path);
  // A font name as the system knows it: true with the resolved family name and, when the kernel's
  // TrueType database knows it, its style; the database is not used.
  static bool ResolveFontName(const CVyString& name, const CVyTTFStyle** style, CVyString& resolved,
                              OdDbDatabase* database = nullptr);
  // Whether the drawing carries mechanical content (an "ACMAPPVERSION" entry in its named
  // objects dictionary).
  static bool isMechanicalDWG(OdDbDatabase* database);
};
