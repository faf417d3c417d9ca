#pragma once

#include <functional>

#include <QImage>
#include <QString>

#include "DbDatabase.h"
#include "Gi/GiRasterImage.h"
#include "SmSheetSet.h"
#include "Sheetgroups/Core/sheetgroups_export.h"

class CVyPreviewWidget;
class QListWidget;
class QWidget;

// The small pictures and the details list of the sheet group panes. The widgets are the caller's
// (the palette's "Preview" and "Details" panes, the publish settings dialog): a preview area, the
// companion widget shown in its place when there is nothing to show, and a list of text rows.
class SHEETGROUPS_EXPORT CVySheetPreview
{
public:
  enum Mode
  {
    kLayout = 0,    // the stored picture of the layout of that name
    kModelView = 2, // the named view of that handle text, rendered; empty: the model's picture
    kBlock = 3,     // the block of that name rendered; empty: the whole drawing
  };
  enum Flags
  {
    kPreview = 1,
    kDetails = 2,
  };

  // What shows "Preview not available" (the palette puts in its notice, which hides both of
  // its widgets); without one the preview is emptied and the companion shown.
  using NoticeHandler = std::function<void(CVyPreviewWidget* preview, QWidget* placeholder)>;
  static void setNotAvailableHandler(const NoticeHandler& handler);

  // The mode's picture of a drawing loaded for the purpose (the model view mode changes its
  // current view, so never a drawing open in the editor). No drawing: the notice (the block
  // mode: nothing).
  static void updatePreview(OdDbDatabase* db, CVyPreviewWidget* preview, QWidget* placeholder, int mode,
                            const QString& name);

  // The details rows ("Status: ", "Drawing sheet name: ", ... "Paper size: " or "Expected
  // location: ") and/or the layout's picture for a sheet; nothing for no sheet. The list is
  // cleared only when details are asked for.
  static void updatePreviewAndDetails(int flags, dst::OdSmSheet* sheet, CVyPreviewWidget* preview,
                                      QWidget* placeholder, QListWidget* details);
  static void clearDetailsAndPreview(CVyPreviewWidget* preview, QWidget* placeholder, QListWidget* details);

  // The picture a drawing keeps of its layout: the drawing's preview image, kept for the layout
  // that was current when it was saved; empty for any other.
  static QImage storedPicture(OdDbDatabase* db, const OdDbObjectId& layoutId);
  static OdGiRasterImagePtr toRasterImage(const QImage& image);
};
