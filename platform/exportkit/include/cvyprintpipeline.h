#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include "DbObjectId.h"
#include "DbPlotSettings.h"
#include "Ge/GePoint2d.h"
#include "exportkit_export.h"

class OdDbDatabase;
class QPainter;

// Where a layout's print lands on its page: the page as it prints (rotated), the printable area,
// and the drawing's area (in drawing units) with the part of the page it covers, all in
// millimetres from the page's top left corner.
struct EXPORTKIT_EXPORT CVyPrintGeometry
{
  QSizeF page;
  QRectF printable;
  QRectF drawn;         // may reach past the printable area, which clips it
  OdGePoint2d areaMin;  // lower left of the area, drawing units
  OdGePoint2d areaMax;  // upper right
  bool hasArea = false; // false: nothing to print (no extents, no window)

  // The page of a layout with its settings (taken from the layout when settings is null).
  static CVyPrintGeometry Of(OdDbPlotSettings& settings, OdDbDatabase* db, const OdDbObjectId& layoutId);
};

// One layout to print with the configuration it prints with.
struct EXPORTKIT_EXPORT CVyPrintPage
{
  OdDbDatabase* database = nullptr;
  OdDbObjectId layoutId;
  OdDbPlotSettingsPtr settings;
  QString drawingName; // for the stamp
  QString layoutName;
};

// The print pipeline: a layout drawn onto the painter of a printer queue or of a PDF file, the
// view through the program's OpenGL print context where it takes the print, else through the
// painter device, with the print stamp when the Output preferences (or a sheet set print) ask.
class EXPORTKIT_EXPORT CVyPrintPipeline
{
public:
  // The device that writes a PDF file; every other device is a printer queue of the system.
  static QString PdfDevice() { return QStringLiteral("PDF"); }
  // "PDF" then the system's printer queues (CUPS), default queue first.
  static QStringList DeviceNames();
  static QStringList PrinterQueues();
  static bool IsPdfDevice(const QString& device);
  // The configuration name a plot settings object keeps for the device, and back.
  static QString ConfigNameOf(const QString& device);
  static QString DeviceOfConfigName(const QString& configName);

  // Dots per inch of the print: 300 unless the settings ask for a custom resolution.
  static int Resolution(const OdDbPlotSettings& settings);

  // Draws the page into pageRect of the painter's device (pixels): white paper, the area, the stamp.
  static void DrawPage(QPainter& painter, const QRect& pageRect, const CVyPrintPage& page, bool stamp);

  // Prints the pages: a PDF file of one page each, written safely, or a job to the queue. False,
  // with the reason, when the device is not there, the file cannot be written or nothing printed.
  static bool Print(const QList<CVyPrintPage>& pages, const QString& device, const QString& file,
                    const QString& title, bool stamp, QString* why);

  // The stamp's text for a page: the device's stamp fields, else the Output preferences' fields.
  static QString StampText(const CVyPrintPage& page, const QString& device);
  // Whether the stamp is on: a sheet set print's own switch while one runs, else the preference.
  static bool StampWanted();
};
