/*
 * Holds the image, DGN and window commands and the table that registers them with the settings
 * commands. Attaching an image asks for file, point, scale and angle first, and only then opens an
 * undo step, finds or makes the image definition and appends an image entity to the current space.
 * The DGN command only explains that it cannot attach. Arranging windows works on the main frame's
 * QMdiArea and leaves the desktop's own windows alone.
 */
#include "vyattachcommands.h"

#include <cmath>

#include <QFileInfo>
#include <QImageReader>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbRasterImage.h"
#include "EdExceptions.h"
#include "OdError.h"
#include "ResBuf.h"
#include "cvyaccessors.h"
#include "cvymainframe.h"
#include "cvypointrequests.h"
#include "cvysystemservices.h"
#include "vycommandsupport.h"
#include "vyimagemenucommand.h"
#include "vyinsertcommand.h"
#include "vyoptionsdialog.h"
#include "vysettingsdialogs.h"
#include "vysheetcommands.h"

namespace vycommands
{
namespace
{
QString text(const OdString& value) { return QString::fromStdWString(value.c_str()); }
OdString odText(const QString& value) { return OdString(value.toStdWString().c_str()); }

// A picture wider or taller than this is not one a drawing shows.
constexpr int kLargestSide = 100000;
constexpr double kLargestScale = 1e8;

// The image dictionary of the drawing, made when it lacks one.
OdDbDictionaryPtr imageDictionary(OdDbDatabase* db)
{
  // Opened for write because a missing image dictionary is added to it; safeOpenObject throws
  // rather than giving null.
  OdDbDictionaryPtr named = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
  OdDbDictionaryPtr images = OdDbDictionary::cast(named->getAt(L"ACAD_IMAGE_DICT", OdDb::kForWrite));
  if (images.isNull()) {
    images = OdDbDictionary::createObject();
    named->setAt(L"ACAD_IMAGE_DICT", images);
  }
  return images;
}

// The definition of the file the drawing holds already, or a new one under a free name.
OdDbObjectId imageDefinition(OdDbDatabase* db, const QString& path, const QSize& pixels)
{
  OdDbDictionaryPtr images = imageDictionary(db);
  // Compares as QFileInfo, not as text, so different spellings of one path can match. A definition
  // found this way is returned as it is, and pixels is not applied to it.
  for (OdDbDictionaryIteratorPtr it = images->newIterator(); !it->done(); it->next())
    if (OdDbRasterImageDefPtr def = OdDbRasterImageDef::cast(it->objectId().openObject()))
      if (QFileInfo(text(def->sourceFileName())) == QFileInfo(path))
        return it->objectId();
  const QString base = QFileInfo(path).completeBaseName();
  QString name = base;
  // With "plan" taken, the loop tries "plan(1)", then "plan(2)", until a key is free; setAt on a
  // used key would replace another image's definition.
  for (int n = 1; images->has(odText(name)); ++n)
    name = QStringLiteral("%1(%2)").arg(base).arg(n);
  OdDbRasterImageDefPtr def = OdDbRasterImageDef::createObject();
  def->setSourceFileName(odText(path));
  def->setSize(OdGeVector2d(pixels.width(), pixels.height()));
  return images->setAt(odText(name), def);
}

// An empty file name ends the command; a name that fails a check is refused and asked again, with
// nothing yet changed in the drawing.
int attachImage(OdEdCommandContext* context, OdEdUserIO* io, OdDbDatabase* db)
{
  QString path;
  QSize pixels;
  for (;;) {
    const QString typed = unquoted(text(io->getString(L"Enter the image file name: ", 1)));
    if (typed.isEmpty())
      return RTNONE;
    path = absoluteFileName(typed);
    QImageReader reader(path);
    // size() reads the picture's dimensions without decoding it. It is invalid for a missing file
    // too, so the file check comes first to give the fitting message.
    pixels = reader.size();
    if (!QFileInfo(path).isFile())
      refuse(context, io, QStringLiteral("Cannot find the image file \"%1\".").arg(path));
    else if (!reader.canRead() || !pixels.isValid())
      refuse(
        context, io,
        QStringLiteral("The file \"%1\" is no image that can be read: %2").arg(path, reader.errorString()));
    else if (pixels.width() > kLargestSide || pixels.height() > kLargestSide)
      refuse(context, io,
             QStringLiteral("The image \"%1\" is %2 by %3 pixels: at most %4 on a side are taken.")
               .arg(path)
               .arg(pixels.width())
               .arg(pixels.height())
               .arg(kLargestSide));
    else
      break;
  }
  CVyPointRequests* requests = dynamic_cast<CVyPointRequests*>(io);
  OdGePoint3d at;
  if (!pointOrEmpty(io, requests, L"Specify insertion point <0,0>: ", nullptr, OdString::kEmpty, at))
    at = OdGePoint3d::kOrigin;
  double scale = 1.0;
  for (;;) {
    scale = io->getReal(L"Specify scale factor <1>: ", 0, 1.0);
    // Zero or a negative scale would collapse or turn round the image's axes; NaN and infinities
    // are asked again as well.
    if (std::isfinite(scale) && scale > 0.0 && scale <= kLargestScale)
      break;
    refuse(context, io,
           QStringLiteral("The scale factor must be a number above 0 and at most %1.").arg(kLargestScale));
  }
  const double rotation = io->getAngle(L"Specify rotation angle <0>: ", 0, 0.0);
  // Everything that writes to the drawing comes after this line, so one undo takes back the
  // definition and the image together.
  openUndoStep(db);
  const OdDbObjectId defId = imageDefinition(db, path, pixels);
  OdDbRasterImagePtr image = OdDbRasterImage::createObject();
  image->setDatabaseDefaults(db);
  // The two axes stay perpendicular and both have the length of the scale: scale 2 at angle 0
  // gives (2,0,0) and (0,2,0), and a quarter turn gives (0,2,0) and (-2,0,0).
  const OdGeVector3d u = OdGeVector3d(std::cos(rotation), std::sin(rotation), 0.0) * scale;
  const OdGeVector3d v = OdGeVector3d(-std::sin(rotation), std::cos(rotation), 0.0) * scale;
  image->setOrientation(at, u, v);
  image->setImageSize(OdGeVector2d(pixels.width(), pixels.height()));
  image->setImageDefId(defId);
  image->setDisplayOpt(OdDbRasterImage::kShow, true);
  OdDbBlockTableRecordPtr space = currentSpace(db).safeOpenObject(OdDb::kForWrite);
  space->appendOdDbEntity(image);
  // Escaped as a whole, because a file name may hold "&" or "<", which would be read as markup.
  say(io, QStringLiteral("Attached the image %1 (%2 by %3 pixels).")
            .arg(QFileInfo(path).fileName())
            .arg(pixels.width())
            .arg(pixels.height())
            .toHtmlEscaped());
  return RTNORM;
}
} // namespace

int EditImage(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  OdDbDatabase* db = databaseOf(context);
  if (!io || !db) {
    say(io, QStringLiteral("There is no drawing to attach an image to."));
    return RTERROR;
  }
  // Attach is the only keyword, at index 0, and the default, so Enter goes on to attaching.
  const int option = io->getKeyword(L"Enter an image option [Attach] <Attach>: ", L"Attach", 0);
  if (option != 0)
    return RTNONE;
  return attachImage(context, io, db);
}

int AttachDgn(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  // The name is asked although nothing is attached, so a script's answer is used up here and not
  // taken as the next command. An empty answer is reported as "the file".
  const QString path = unquoted(text(io ? io->getString(L"Enter the DGN file name: ", 1) : OdString()));
  say(io, QStringLiteral("Cannot attach %1: DGN underlays cannot be read here. Insert a drawing (DWG or DXF) "
                         "of its contents instead.")
            .arg(path.isEmpty() ? QStringLiteral("the file") : QFileInfo(path).fileName())
            .toHtmlEscaped());
  return RTERROR;
}

int ArrangeWindows(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  if (!io)
    return RTERROR;
  // The index chooses the layout further down: 0 cascades, 1 stacks bands and 2 sets columns side
  // by side. A negative index means no choice was made.
  const int option = io->getKeyword(L"Arrange windows [Cascade/tile Horizontally/tile Vertically]: ",
                                    L"Cascade Horizontally Vertically");
  if (option < 0)
    return RTNONE;
  CVySystemServices* hub = GetVySystemServices();
  CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
  // Null when there is no frame or its workspace is no QMdiArea; the user is then told to use the
  // desktop.
  auto* area = frame ? qobject_cast<QMdiArea*>(frame->GetWorkspace()) : nullptr;
  if (!area) {
    say(io, QStringLiteral("The drawings have windows of their own here: arrange them on the desktop."));
    return RTNORM;
  }
  // Hidden windows get no cell; minimized ones do and are restored. Creation order gives the
  // oldest window the top or left cell.
  QList<QMdiSubWindow*> windows;
  for (QMdiSubWindow* window : area->subWindowList(QMdiArea::CreationOrder))
    if (window->isVisible() || window->isMinimized())
      windows << window;
  if (windows.isEmpty())
    return RTNORM;
  // Shown as windows while arranged, not maximized as tabs.
  for (QMdiSubWindow* window : windows)
    window->showNormal();
  if (option == 0) {
    area->cascadeSubWindows();
    return RTNORM;
  }
  const QRect room = area->viewport()->rect();
  const int n = windows.size();
  // Each edge is computed from the full size, so cells meet without gaps and rounding does not add
  // up: 100 pixels for 3 windows have edges at 0, 33, 66 and 100, which makes cells of 33, 33 and
  // 34.
  for (int i = 0; i < n; ++i) {
    QRect cell;
    if (option == 1) {
      // Across: one band a window, one above the other.
      const int top = room.top() + room.height() * i / n, bottom = room.top() + room.height() * (i + 1) / n;
      cell = QRect(room.left(), top, room.width(), bottom - top);
    } else {
      // Down: one column a window, side by side.
      const int left = room.left() + room.width() * i / n, right = room.left() + room.width() * (i + 1) / n;
      cell = QRect(left, room.top(), right - left, room.height());
    }
    windows[i]->setGeometry(cell);
  }
  return RTNORM;
}

void addSettingsCommands(const OdString& group, std::vector<OdSmartPtr<VyModuleCommand>>& list)
{
  // Each flag is a bit of its own, joined with OR in the table: all three together make
  // 0x05000001.
  constexpr OdInt32 kTransparent = 0x00000001;
  constexpr OdInt32 kNoUndoRecord = 0x01000000;
  constexpr OdInt32 kKeepsPickfirstSet = 0x04000000;
  const struct
  {
    const wchar_t* name;
    VyModuleCommand::Body body;
    OdInt32 flags;
  } rows[] = {
    // Preferences change no drawing, also inside another command.
    {L"_OPTIONS", Options, kTransparent | kNoUndoRecord | kKeepsPickfirstSet},
    {L"_LINEWEIGHT", LineweightSettings, kTransparent | kNoUndoRecord | kKeepsPickfirstSet},
    {L"_EDITSCALELIST", EditScaleList, kKeepsPickfirstSet},
    {L"_EDITIMAGE", EditImage, 0},
    {L"_-ATTACHDGN", AttachDgn, kNoUndoRecord},
    // The main tracker's double-click in another viewport.
    {L"_ACTIVATEVIEWPORT", ActivateViewport, kNoUndoRecord | kKeepsPickfirstSet},
    {L"_INSERT", InsertDialog, 0},
    {L"_SYSWINDOWS", ArrangeWindows, kNoUndoRecord | kKeepsPickfirstSet},
    // The legacy menus' image menus ($I=group.menu $I=*).
    {L"_IMAGEMENU", ImageMenu, kNoUndoRecord | kKeepsPickfirstSet},
  };
  // No local name is passed, so create drops the leading underscore: "_OPTIONS" is typed as
  // OPTIONS and "_-ATTACHDGN" as -ATTACHDGN. The commands are added after whatever the list
  // already holds.
  for (const auto& row : rows)
    list.push_back(VyModuleCommand::create(group, row.name, row.body, row.flags));
}
} // namespace vycommands
