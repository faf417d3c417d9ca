/*
 * Keeps a window arrangement as records of toolbars, dock frames and geometry, and moves it
 * between the live window and a settings store. Capturing fills the records for a later save;
 * loading reads them back, converting the older binary form to keyed groups first, and applying
 * hands them to the frames and the toolbar registry. Records are keyed by lower-case name, so a
 * name must be folded before it touches the maps. Frame sizes are held at screen scale but stored
 * unscaled, so each direction applies the density factor once.
 */
#include "mainwindow/cvymainwindowlayout.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <type_traits>
#include <vector>

#include <QDataStream>
#include <QDockWidget>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QSize>
#include <QStringList>

#include "cvyutils.h"
#include "docking/cvydockwidgetmac.h"
#include "docking/newcvydockwidgetwin.h"
#include "docking/oldcvydockwidgetwin.h"
#include "mainwindow/cvymainwindowimpl.h"
#include "mainwindow/cvytoolbarimpl.h"
#include "mainwindow/cvytoolbarsimpl.h"
#include "preferences/cvysettingsimpl.h"

namespace
{
const QString kWindow = QStringLiteral("window");
const QString kVersion = QStringLiteral("version");
const QString kLayout = QStringLiteral("layout");
const QString kDockWidgets = QStringLiteral("dockwidgets");
const QString kGeometry = QStringLiteral("geometry");
// The largest side a floating toolbar's stored size may have.
constexpr int kLargestToolBar = 16384;
const QString kToolBars = QStringLiteral("toolbars");
const QString kSaveDpi = QStringLiteral("SAVEDPI");

// Every write stamps this version, and load reads the keyed groups of a store stamped with it
// directly.
const int kKeyedVersion = 2;
// Qt nests dock areas a few levels deep; a blob nested deeper is not one Qt wrote.
const int kMaxOldDockNesting = 64;

double g_defaultDpiFactor() { return CVyUtils::dpiFactor(); }
// The pointer is shared by all layouts, so replacing it changes how each of them scales sizes.
CVyMainWindowLayout::DpiFactorSource g_dpiFactor = &g_defaultDpiFactor;

// Builds a settings path: "window" and "toolbars" give "window/toolbars".
CVyString group(std::initializer_list<QString> parts)
{
  return CVyString(QStringList(parts).join(QLatin1Char('/')));
}

// Names differing only in case must land on one record, in the maps and in the store.
CVyString lower(const CVyString& name) { return CVyString(name.toQString().toLower()); }

// The read multiplies a stored size by the density factor (truncating); the stored size is the
// one that reads back nearest to what the frame has.
int unscaledSize(int size, double factor)
{
  // readDockWidgets scales only above 1, so nothing has to be undone here.
  if (factor <= 1.0)
    return size;
  // Size 100 at factor 1.5 gives 66 below and 67 above. They read back as 99 and 100, so 67 is
  // stored; plain truncation would shrink the frame by a pixel. On a tie the smaller one wins.
  const int below = static_cast<int>(size / factor);
  const int above = below + 1;
  const int readBelow = static_cast<int>(below * factor);
  const int readAbove = static_cast<int>(above * factor);
  return std::abs(readAbove - size) < std::abs(readBelow - size) ? above : below;
}

// The frames of the window, in the window's own list when it is the program's.
std::vector<CVyDockWidgetImpl*> dockFrames(QMainWindow* window)
{
  // A null window fails this cast and the test below, and gives an empty list.
  if (auto* program = dynamic_cast<CVyMainWindowImpl*>(window))
    return program->GetDockWidgetList();
  std::vector<CVyDockWidgetImpl*> frames;
  if (window)
    for (QDockWidget* dock : window->findChildren<QDockWidget*>())
      if (auto* frame = dynamic_cast<CVyDockWidgetImpl*>(dock))
        frames.push_back(frame);
  return frames;
}

// Older toolbar positions are packed with 0x7FFF added, so that negative ones fit.
QPoint unpackFloatingPosition(int geom0, int geom1)
{
  // Bit 0 of geom0 is the floating flag, so x starts one bit up. A geom0 of 65735 gives 32867 -
  // 32767 = 100, and a geom1 of 32717 gives y = -50.
  return QPoint(((geom0 >> 1) & 0xFFFF) - 0x7FFF, (geom1 & 0xFFFF) - 0x7FFF);
}

// Slot 0 is for the window without a document, slot 1 for any other state; both stay null until
// layouts are installed.
CVyMainWindowLayout* g_installed[2] = {nullptr, nullptr};

// The older form numbers the areas 0 to 3; the position here turns that number into Qt's flag, so
// the order must not change.
const int kAreas[4] = {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea, Qt::TopDockWidgetArea,
                       Qt::BottomDockWidgetArea};
} // namespace

CVyMainWindowLayout* vyMainWindowLayout(int state)
{
  return g_installed[state == CVyMainWindowLayout::NoDocumentLayout ? 0 : 1];
}

// The table only borrows the layouts. Replacing one does not delete it, and a layout does not
// remove itself on destruction, so it must outlive its place here.
void VySetMainWindowLayouts(CVyMainWindowLayout* noDocument, CVyMainWindowLayout* document)
{
  g_installed[0] = noDocument;
  g_installed[1] = document;
}

CVyMainWindowLayout::CVyMainWindowLayout(LayoutState state) : m_state(state) {}

CVyMainWindowLayout::~CVyMainWindowLayout() = default;

// Null brings the default source back.
void CVyMainWindowLayout::SetDpiFactorSource(DpiFactorSource source)
{
  g_dpiFactor = source ? source : &g_defaultDpiFactor;
}

// ---- Capture and apply ----

void CVyMainWindowLayout::getFrom(QMainWindow* window, int mode, LayoutState state)
{
  // The toolbar registry captures the live toolbars into this layout's records, which it shares.
  if ((mode & ToolBars) && state == DocumentLayout)
    if (CVyToolBarsImpl* registry = vyToolBarsImpl())
      registry->SaveState(false, m_state, false, nullptr, false);
  if (mode & DockWidgets) {
    // Records are added or replaced, never removed, so a frame that is skipped keeps the record it
    // had.
    for (CVyDockWidgetImpl* frame : dockFrames(window)) {
      // Without a name there is no key to store the frame under.
      if (frame->GetObjectName().isEmpty())
        continue;
      // With no document open, only the frames meant for that state are captured; the others would
      // be recorded as the empty window has them.
      if (state == DocumentLayout || frame->GetVisibleOnNoDocument())
        m_docks[lower(frame->GetObjectName())] = frame->SaveState();
    }
  }
  if ((mode & Geometry) && window && state == DocumentLayout)
    m_geometry = window->saveGeometry();
}

// The order is toolbars to hide, frames, raised tabs, remaining toolbars, geometry. The result is
// true on every path and does not tell whether anything was restored.
bool CVyMainWindowLayout::applyTo(QMainWindow* window, int mode, CVyDockWidgetImpl* onlyDock)
{
  CVyToolBarsImpl* registry = (mode & ToolBars) ? vyToolBarsImpl() : nullptr;
  // The toolbars this layout does not show go before the frames are placed, the rest after.
  if (registry)
    registry->RestoreState(m_state, 16);
  if (mode & DockWidgets) {
    std::vector<CVyDockWidgetImpl*> frames = dockFrames(window);
    auto record = [this](CVyDockWidgetImpl* frame) { return dockWidgetData(frame->GetObjectName()); };
    // 4 and 8 are Qt's top and bottom areas. Floating frames and frames without a record do not
    // count as lying across.
    auto acrossTopOrBottom = [&](CVyDockWidgetImpl* frame) {
      const DockWidgetData* data = record(frame);
      return data && !data->floating && (data->dockArea == 4 || data->dockArea == 8);
    };
    // A tab index of -1 means none and sorts last, so indices 1, -1, 0 are restored as 0, 1, -1.
    auto tabKey = [&](CVyDockWidgetImpl* frame) {
      const DockWidgetData* data = record(frame);
      return data && data->tabIndex != -1 ? data->tabIndex : INT_MAX;
    };
    // Frames lying across the top or bottom are restored after the rest, and keep their list order
    // among themselves. The tab index orders only the others.
    std::stable_sort(frames.begin(), frames.end(), [&](CVyDockWidgetImpl* a, CVyDockWidgetImpl* b) {
      const bool aAcross = acrossTopOrBottom(a);
      const bool bAcross = acrossTopOrBottom(b);
      if (aAcross || bAcross)
        return !aAcross && bAcross;
      return tabKey(a) < tabKey(b);
    });
    // One frame per dock area can be raised; when several are marked, the last in the sorted order
    // wins.
    std::map<int, CVyDockWidgetImpl*> raised;
    for (CVyDockWidgetImpl* frame : frames) {
      const DockWidgetData* data = record(frame);
      if (data) {
        // onlyDock limits which frame is restored, but the raising below still looks at every
        // record, so the area's front tab comes back to the front.
        if (!onlyDock || onlyDock == frame)
          frame->RestoreState(*data);
        if (data->onTop)
          raised[data->dockArea] = frame;
      } else if (m_state == DocumentLayout && frame->GetForceVisibleRestart()) {
        // A frame the layout knows nothing about is shown only in the document state, and only if
        // it asks for that.
        if (QWidget* widget = frame->GetVyWidget())
          widget->show();
      }
    }
    // Raising waits until all frames are placed, because one docked later into the same tabs could
    // cover the front one.
    for (const auto& entry : raised)
      if (QWidget* widget = entry.second->GetVyWidget())
        widget->raise();
  }
  if (registry)
    registry->RestoreState(m_state, 0);
  if ((mode & Geometry) && window && !m_geometry.isEmpty())
    restoreWindowGeometry(*window, m_geometry);
  return true;
}

// Returns false and leaves the window untouched when the bytes are no such record or hold no
// usable rectangle.
bool CVyMainWindowLayout::restoreWindowGeometry(QWidget& window, const QByteArray& stored)
{
  // The toolkit's saved form: magic, version, frame and normal rectangles, screen, maximized and
  // full-screen flags, the screen's width, and from version 3 on the inside rectangle.
  QDataStream stream(stored);
  // The stream version fixes how rectangles are encoded, whatever Qt version is running.
  stream.setVersion(QDataStream::Qt_4_0);
  quint32 magic = 0;
  quint16 major = 0, minor = 0;
  stream >> magic >> major >> minor;
  if (magic != 0x1D9D0CB || major < 1 || major > 3)
    return false;
  QRect frame, normal, inside;
  qint32 screenNumber = 0, screenWidth = 0;
  quint8 maximized = 0, fullScreen = 0;
  stream >> frame >> normal >> screenNumber >> maximized >> fullScreen;
  // Fields that came with later versions are read only where they exist; reading past the end
  // would set the stream's error status and reject a good older record.
  if (major > 1)
    stream >> screenWidth;
  if (major > 2)
    stream >> inside;
  if (stream.status() != QDataStream::Ok)
    return false;
  // For a maximized or full-screen window the inside rectangle is the filled screen, so the normal
  // one is used. Records before version 3 leave inside invalid and take normal as well.
  QRect wanted = (maximized || fullScreen || !inside.isValid()) ? normal : inside;
  if (!wanted.isValid())
    return false;
  // A rectangle no screen shows enough of (a screen taken away, a damaged record) comes onto
  // the primary screen, no larger than it.
  bool reachable = false;
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect seen = wanted.intersected(screen->availableGeometry());
    // At least 100 by 40 pixels must show on a single screen. A window smaller than that must show
    // in full: one 80 wide needs all 80.
    if (seen.width() >= std::min(100, wanted.width()) && seen.height() >= std::min(40, wanted.height()))
      reachable = true;
  }
  if (const QScreen* primary = QGuiApplication::primaryScreen(); primary && !reachable) {
    const QRect area = primary->availableGeometry();
    // The size is cut first, since the centring uses it. On a 1920 by 1080 area, 2500 by 900
    // becomes 1920 by 900 at offset (0, 90).
    wanted.setSize(wanted.size().boundedTo(area.size()));
    wanted.moveTopLeft(area.topLeft() + QPoint((area.width() - wanted.width()) / 2,
                                               (area.height() - wanted.height()) / 2));
  }
  // The special states are cleared before the rectangle is set, so that it becomes the size the
  // window returns to when it leaves them. Full screen wins if both flags are stored.
  window.setWindowState(window.windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
  window.setGeometry(wanted);
  if (fullScreen)
    window.setWindowState(window.windowState() | Qt::WindowFullScreen);
  else if (maximized)
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
  return true;
}

void CVyMainWindowLayout::saveDockWidgetState(QWidget* frame)
{
  // Each frame class is tried in turn to get from the widget to its dock interface. Null, or a
  // widget of another kind, changes nothing.
  CVyDockWidgetImpl* dock = nullptr;
  if (auto* newFrame = dynamic_cast<NewCVyDockWidgetWin*>(frame))
    dock = newFrame;
  else if (auto* oldFrame = dynamic_cast<OldCVyDockWidgetWin*>(frame))
    dock = oldFrame;
  else if (auto* mac = dynamic_cast<CVyDockWidgetMac*>(frame))
    dock = mac;
  if (dock && !dock->GetObjectName().isEmpty())
    m_docks[lower(dock->GetObjectName())] = dock->SaveState();
}

// ---- Queries ----

const DockWidgetData* CVyMainWindowLayout::dockWidgetData(const CVyString& name) const
{
  // The pointer leads into m_docks and must not be kept across readDockWidgets, which clears the
  // map.
  const auto it = m_docks.find(lower(name));
  return it == m_docks.end() ? nullptr : &it->second;
}

ToolBarData* CVyMainWindowLayout::toolBarData(const CVyString& name, bool create)
{
  const CVyString key = lower(name);
  const auto it = m_toolBars.find(key);
  // A record not marked valid counts as missing. With create set it is seeded afresh on each call
  // until something marks it valid.
  if (it != m_toolBars.end() && it->second.valid)
    return &it->second;
  if (!create)
    return nullptr;
  // The registered toolbar's own position, else a default record, never written.
  ToolBarData record;
  if (CVyToolBarsImpl* registry = vyToolBarsImpl())
    if (CVyToolBarImpl* toolBar = registry->Find(name))
      if (toolBar->GetUIToolBarItem())
        record = toolBar->GetUIToolBarItem()->GetData();
  // This replaces an invalid entry under the same key, or adds a new one.
  ToolBarData& data = m_toolBars[key];
  data = record;
  return &data;
}

// ---- Persistence ----

void CVyMainWindowLayout::load(CVySettingsImpl* settings, int mode, CVyString suffix)
{
  if (!settings)
    return;
  const CVyString window(kWindow);
  // Stays true unless the store has a version this code does not know. The toolbar and dock
  // records in memory are then left as they were, while the geometry is still read.
  bool keyed = true;
  if (settings->HasKey(window, CVyString(kVersion))) {
    // Version 1 is converted and then read like version 2, from the keyed groups the conversion
    // has just written.
    const int version = settings->Read<int>(window, CVyString(kVersion));
    if (version == 1)
      migrate(settings, suffix);
    else if (version != kKeyedVersion)
      keyed = false;
  } else if (settings->HasKey(group({kWindow, suffix.toQString()}), CVyString(kLayout)) ||
             settings->HasKey(window, CVyString(kLayout)) ||
             settings->HasKey(window, CVyString(kDockWidgets))) {
    // Only a store that still holds the older form is converted: a keyed layout without a
    // version key is read as it stands, never written over.
    migrate(settings, suffix);
  }
  // After a conversion this reads the store again instead of relying on the maps, so records that
  // were already in the keyed groups come in too.
  if (keyed && (mode & ToolBars))
    readToolBars(settings);
  if (keyed && (mode & DockWidgets))
    readDockWidgets(settings);
  if (mode & Geometry)
    m_geometry = settings->Read<QByteArray>(window, CVyString(kGeometry));
}

void CVyMainWindowLayout::readToolBars(CVySettingsImpl* settings)
{
  // The store replaces what was in memory: a toolbar it does not name has no record afterwards.
  m_toolBars.clear();
  for (const CVyString& name : settings->GetGroups(group({kWindow, kToolBars}))) {
    const CVyString path = group({kWindow, kToolBars, name.toQString()});
    ToolBarData data;
    data.valid = true;
    data.visible = settings->Read<bool>(path, CVyString("visible"));
    data.area = settings->Read<int>(path, CVyString("area"));
    data.row = settings->Read<int>(path, CVyString("row"));
    data.column = settings->Read<int>(path, CVyString("column"));
    data.floating = settings->Read<bool>(path, CVyString("floating"));
    // "12;-40" gives the point (12, -40). With fewer than two parts the default position stays.
    const QStringList position = settings->Read<QString>(path, CVyString("position")).split(QLatin1Char(';'));
    if (position.size() >= 2)
      data.position = QPoint(position[0].toInt(), position[1].toInt());
    // A size past any screen cannot be meant: the toolbar takes its own then.
    const QStringList size = settings->Read<QString>(path, CVyString("size")).split(QLatin1Char(';'));
    if (size.size() >= 2) {
      // Text that is no number reads as 0, so a damaged size fails the test and data.size stays
      // unset.
      const QSize read(size[0].toInt(), size[1].toInt());
      if (read.width() > 0 && read.height() > 0 && read.width() <= kLargestToolBar && read.height() <= kLargestToolBar)
        data.size = read;
    }
    m_toolBars[lower(name)] = data;
  }
}

void CVyMainWindowLayout::readDockWidgets(CVySettingsImpl* settings)
{
  m_docks.clear();
  // The current profile's store decides, whichever store is read.
  CVySettingsImpl* current = GetSettingsImpl();
  // Where this key exists, the stored sizes are taken as they are, without scaling.
  const bool savedDpi = current && current->HasKey(CVyString(kWindow), CVyString(kSaveDpi));
  const double factor = g_dpiFactor();
  for (const CVyString& name : settings->GetGroups(group({kWindow, kDockWidgets}))) {
    const CVyString path = group({kWindow, kDockWidgets, name.toQString()});
    DockWidgetData data;
    // The record's own field list drives both this read and the write in writeRecords, so the keys
    // of the two cannot drift apart.
    DockWidgetData::ForEachField(data, [&](const char* key, auto& field) {
      field = settings->Read<std::decay_t<decltype(field)>>(path, CVyString(key));
    });
    // At factor 1.5 a stored width of 200 becomes 300. Only the size is scaled; the position is
    // not.
    if (factor > 1.0 && !savedDpi) {
      data.width = static_cast<int>(data.width * factor);
      data.height = static_cast<int>(data.height * factor);
    }
    m_docks[lower(name)] = data;
  }
}

void CVyMainWindowLayout::save(CVySettingsImpl* settings, int mode)
{
  if (settings)
    writeRecords(settings, mode, true);
}

// save passes true for replaceGroups and migrate false. False keeps the records already stored,
// writes sizes unscaled and never overwrites a stored geometry with an empty one.
void CVyMainWindowLayout::writeRecords(CVySettingsImpl* settings, int mode, bool replaceGroups)
{
  const CVyString window(kWindow);
  // The version is written whatever the mode, and from then on load no longer looks for the older
  // form.
  settings->Write<int>(window, CVyString(kVersion), kKeyedVersion);
  if (mode & ToolBars) {
    // Without this, a toolbar dropped from memory would stay in the store and return at the next
    // load.
    if (replaceGroups)
      settings->RemoveGroup(group({kWindow, kToolBars}));
    for (const auto& entry : m_toolBars) {
      const ToolBarData& data = entry.second;
      // Skips the default records that toolBarData made only to answer a request.
      if (!data.valid)
        continue;
      const CVyString path = group({kWindow, kToolBars, entry.first.toQString()});
      settings->Write<bool>(path, CVyString("visible"), data.visible);
      settings->Write<int>(path, CVyString("area"), data.area);
      settings->Write<int>(path, CVyString("row"), data.row);
      settings->Write<int>(path, CVyString("column"), data.column);
      settings->Write<bool>(path, CVyString("floating"), data.floating);
      settings->Write<QString>(path, CVyString("position"),
                               QStringLiteral("%1;%2").arg(data.position.x()).arg(data.position.y()));
      // The else branch matters when the groups were not replaced: a size left from before would
      // otherwise be read as this toolbar's.
      if (data.size.isValid())
        settings->Write<QString>(path, CVyString("size"),
                                 QStringLiteral("%1;%2").arg(data.size.width()).arg(data.size.height()));
      else
        settings->RemoveKey(path, CVyString("size"));
    }
  }
  if (mode & DockWidgets) {
    if (replaceGroups)
      settings->RemoveGroup(group({kWindow, kDockWidgets}));
    // Sizes are stored as a screen of density 1 has them, since the read scales them up (the
    // layout never writes the key that turns that off); the conversion keeps the older form's.
    CVySettingsImpl* current = GetSettingsImpl();
    const bool savedDpi = current && current->HasKey(CVyString(kWindow), CVyString(kSaveDpi));
    // This mirrors the test in readDockWidgets. At 1.5 a frame 300 wide is stored as 200 and reads
    // back as 300; if only one side changed, frames would grow or shrink with each session.
    const double factor = savedDpi || !replaceGroups ? 1.0 : g_dpiFactor();
    for (const auto& entry : m_docks) {
      // Works on a copy, so that the records in memory keep their screen size.
      DockWidgetData data = entry.second;
      data.width = unscaledSize(data.width, factor);
      data.height = unscaledSize(data.height, factor);
      const CVyString path = group({kWindow, kDockWidgets, entry.first.toQString()});
      DockWidgetData::ForEachField(data, [&](const char* key, const auto& field) {
        settings->Write<std::decay_t<decltype(field)>>(path, CVyString(key), field);
      });
    }
  }
  // The conversion keeps a stored geometry it has nothing to put in place of.
  if ((mode & Geometry) && (replaceGroups || !m_geometry.isEmpty()))
    settings->Write<QByteArray>(window, CVyString(kGeometry), m_geometry);
}

// ---- The older form ----

void CVyMainWindowLayout::migrate(CVySettingsImpl* settings, const CVyString& suffix)
{
  const CVyString window(kWindow);
  // The layout saved under the suffix is preferred, and the plain one serves when there is none.
  QByteArray blob = settings->Read<QByteArray>(group({kWindow, suffix.toQString()}), CVyString(kLayout));
  if (blob.isEmpty())
    blob = settings->Read<QByteArray>(window, CVyString(kLayout));
  // The result is not used: whatever was parsed before a damaged spot stays in the maps and is
  // written below.
  loadOldLayout(blob);
  settings->RemoveKey(window, CVyString(kLayout));

  // The value is a list such as "a|b", and each name in it is in turn the key of that frame's own
  // bytes.
  const QStringList names =
    settings->Read<QString>(window, CVyString(kDockWidgets)).split(QLatin1Char('|'), Qt::SkipEmptyParts);
  for (const QString& name : names) {
    const QByteArray dock = settings->Read<QByteArray>(window, CVyString(name));
    if (!dock.isEmpty()) {
      QDataStream stream(dock);
      bool visible = false, floating = false, onTop = false;
      int x = 0, y = 0, w = 0, h = 0;
      // The fields carry no tags, so the order and types here must stay those of the stored form.
      stream >> visible >> floating >> x >> y >> w >> h >> onTop;
      // This adds to the record loadOldLayout may have made, so its dock area survives while
      // position, size and flags are replaced. Hence the layout has to be parsed first.
      DockWidgetData& data = m_docks[CVyString(name.toLower())];
      data.visible = visible;
      data.floating = floating;
      data.left = x;
      data.top = y;
      data.width = w;
      data.height = h;
      data.onTop = onTop;
    }
    settings->RemoveKey(window, CVyString(name));
  }
  settings->RemoveKey(window, CVyString(kDockWidgets));
  // Records already in the keyed groups stay; what the older form gave is added to them.
  writeRecords(settings, All, false);
}

// Walks the tagged sections of Qt's saved window state. It returns false at the first thing it
// does not recognise, and records made up to there remain.
bool CVyMainWindowLayout::loadOldLayout(QByteArray& blob)
{
  QDataStream stream(&blob, QIODevice::ReadOnly);
  int marker = 0, version = -1;
  stream >> marker >> version;
  if (stream.status() != QDataStream::Ok || marker != 255 || version != 0)
    return false;
  while (!stream.atEnd()) {
    uchar section = 0;
    stream >> section;
    if (section == 0xFE || section == 0xFC) {
      int lines = 0;
      stream >> lines;
      // The status test ends the loop once the data runs out, however large a damaged count may
      // be.
      for (int j = 0; j < lines && stream.status() == QDataStream::Ok; ++j) {
        int area = -1, count = 0;
        stream >> area >> count;
        // area indexes kAreas below, so it must be checked first.
        if (area < 0 || area > 3)
          return false;
        for (int k = 0; k < count && stream.status() == QDataStream::Ok; ++k) {
          QString name;
          uchar shown = 0;
          int pos = 0, size = 0, geom0 = 0, geom1 = 0;
          stream >> name >> shown >> pos >> size >> geom0;
          // Only the 0xFC section carries the second word; reading it for 0xFE would shift
          // everything after it.
          if (section == 0xFC)
            stream >> geom1;
          if (stream.status() != QDataStream::Ok)
            return false;
          const bool floating = section == 0xFC && (geom0 & 1);
          // The entry is skipped only after all its fields are read, which keeps the stream in
          // step.
          if (name.isEmpty())
            continue;
          ToolBarData& data = m_toolBars[CVyString(name.toLower())];
          data.valid = true;
          data.visible = shown & 1;
          data.floating = floating;
          data.position = floating ? unpackFloatingPosition(geom0, geom1) : QPoint();
          data.area = kAreas[area];
          // The third toolbar on the second line gets row 1, column 2. Skipped nameless entries
          // still use up a column.
          data.row = j;
          data.column = k;
        }
      }
      if (stream.status() != QDataStream::Ok)
        return false;
    } else if (section == 0xFD) {
      int areas = 0;
      stream >> areas;
      for (int i = 0; i < areas; ++i) {
        int area = -1;
        QSize size;
        // The area's size is not kept; reading it moves the stream on to the dock widgets.
        stream >> area >> size;
        if (stream.status() != QDataStream::Ok || area < 0 || area > 3)
          return false;
        if (!loadOldDockWidgets(stream, static_cast<Qt::DockWidgetArea>(kAreas[area])))
          return false;
      }
      QSize central;
      stream >> central;
      if (stream.status() != QDataStream::Ok)
        return false;
      // The four corner values are read only to get past them to the next section.
      int corner = 0;
      for (int i = 0; i < 4; ++i)
        stream >> corner;
    } else {
      // An unknown section has no known length, so there is no way to step over it.
      return false;
    }
  }
  return stream.status() == QDataStream::Ok;
}

// Reads one dock area, or one nested part of it, and calls itself for each part inside. The
// caller's area is passed down, so a frame at any depth is recorded under the outermost one.
bool CVyMainWindowLayout::loadOldDockWidgets(QDataStream& stream, Qt::DockWidgetArea area)
{
  uchar kind = 0;
  stream >> kind;
  if (kind != 0xFC && kind != 0xFA)
    return false;
  // 0xFA marks a tabbed group, with one more integer in front of the fields both kinds share. The
  // current tab is not kept.
  if (kind == 0xFA) {
    int currentTab = 0;
    stream >> currentTab;
  }
  uchar orientation = 0;
  int count = 0;
  stream >> orientation >> count;
  if (stream.status() != QDataStream::Ok)
    return false;
  // An area with nothing in it is valid and ends here.
  if (count <= 0)
    return true;
  for (int i = 0; i < count; ++i) {
    uchar item = 0;
    stream >> item;
    if (item == 0xFB) {
      QString name;
      uchar flags = 0;
      int values[4] = {0, 0, 0, 0};
      // The four values are x, y, width and height only for a floating frame; for a docked one
      // they are read and dropped.
      stream >> name >> flags >> values[0] >> values[1] >> values[2] >> values[3];
      if (stream.status() != QDataStream::Ok)
        return false;
      if (name.isEmpty())
        continue;
      DockWidgetData& data = m_docks[CVyString(name.toLower())];
      // A floating frame leaves dockArea as the record had it, and a docked one leaves its
      // position and size alone.
      if (flags & 2) {
        data.left = values[0];
        data.top = values[1];
        data.width = values[2];
        data.height = values[3];
        data.floating = true;
      } else {
        data.dockArea = area;
        data.floating = false;
      }
      data.autoHide = false;
    } else if (item == 0xFC) {
      // Four integers stand before a nested part and must be consumed before the call that reads
      // it.
      int unused = 0;
      for (int k = 0; k < 4; ++k)
        stream >> unused;
      if (stream.status() != QDataStream::Ok || m_oldDockDepth >= kMaxOldDockNesting)
        return false;
      // The counter is a member, so it is taken back before the result is tested. Returning first
      // would leave it raised and cut the depth allowed to later layouts.
      ++m_oldDockDepth;
      const bool nested = loadOldDockWidgets(stream, area);
      --m_oldDockDepth;
      if (!nested)
        return false;
    } else {
      return false;
    }
  }
  return true;
}
