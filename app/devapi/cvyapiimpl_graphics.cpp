// Raw input, temporary vectors over the drawing, texts of the status bar, object snaps by mode
// text and developer drags. Points cross in the current UCS; the input point manager keeps and
// draws everything in world coordinates.
#include <algorithm>
#include <cmath>
#include <cwctype>
#include <limits>

#include "DbBlockTableRecord.h"
#include "DbEntity.h"
#include "OdError.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydisplaydevice.h"
#include "cvydocument.h"
#include "cvyhostappservices.h"
#include "cvymainframe.h"
#include "cvyselectionsetimplprivate.h"
#include "cvystatusbar.h"
#include "cvysystemservices.h"
#include "cvyunitsformatter.h"
#include "cvyview.h"
#include "devapi/cvyapiimpl.h"
#include "userinput/cvyuserioimpl.h"

namespace
{
constexpr int kErrBadSnapMode = 121;
constexpr int kErrNoDocument = 123;
constexpr std::uint16_t kSnapFrom = 2048;
constexpr std::uint16_t kSnapNone = 4096;
// Items of a mode text are kept to this many characters; the rest of a longer one is dropped.
constexpr size_t kItemLimit = 255;

CVyHostAppServices* hostServices()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
}

CVyUserIOImpl* inputOf(CVyDocument* document)
{
  return document ? dynamic_cast<CVyUserIOImpl*>(document->GetVyUserIO()) : nullptr;
}

OdGePoint3d fromUcs(CVyDatabase* db, const double* point)
{
  const OdGePoint3d p(point[0], point[1], point[2]);
  CVyUnitsFormatter* units = db ? db->GetUnitsFormatter() : nullptr;
  return units ? units->PointFromUCS(p) : p;
}

void toUcs(CVyDatabase* db, const OdGePoint3d& world, double* out)
{
  CVyUnitsFormatter* units = db ? db->GetUnitsFormatter() : nullptr;
  const OdGePoint3d p = units ? units->PointToUCS(world) : world;
  out[0] = p.x;
  out[1] = p.y;
  out[2] = p.z;
}

// The window shows the manager's vectors at its next paint.
void repaint(CVyDocument* document)
{
  if (auto* device = document ? dynamic_cast<CVyDisplayDevice*>(document->GetVyDisplayDevice()) : nullptr)
    device->invalidate();
}

struct SnapWord
{
  const wchar_t* word;
  std::uint16_t bit;
};
// In the order the first four characters are compared.
constexpr SnapWord kSnapWords[] = {
  {L"_end", 1},   {L"_mid", 2},    {L"_cen", 4},    {L"_nod", 8},    {L"_qua", 16},   {L"_int", 32},
  {L"_ins", 64},  {L"_per", 128},  {L"_tan", 256},  {L"_nea", 512},  {L"_nxt", 512},  {L"_app", 1024},
  {L"_fro", 2048}, {L"_pnt", 8},   {L"_nex", 512},  {L"_imp", 1024}, {L"_non", kSnapNone},
};
constexpr const wchar_t* kPlainWords[] = {L"cen", L"ins", L"mid", L"nea", L"nod", L"int", L"per",
                                          L"qua", L"tan", L"end", L"appint", L"from", L"none"};
constexpr const wchar_t* kUnderscoreWords[] = {L"_cen", L"_ins", L"_mid", L"_nea", L"_nod", L"_int", L"_per",
                                               L"_qua", L"_tan", L"_end", L"_appint", L"_from", L"_none"};
constexpr const wchar_t* kPlainWords2[] = {L"nxt", L"pnt", L"imp"};
constexpr const wchar_t* kUnderscoreWords2[] = {L"_nxt", L"_pnt", L"_imp"};

wchar_t lower(wchar_t c) { return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c))); }

bool startsWithNoCase(const std::wstring& text, const std::wstring& prefix)
{
  if (text.size() < prefix.size())
    return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (lower(text[i]) != lower(prefix[i]))
      return false;
  return true;
}

// The plain word an item begins with is written over its start as the underscore word.
template <size_t N>
bool underscoreForm(std::wstring& item, const wchar_t* const (&plain)[N], const wchar_t* const (&underscore)[N])
{
  for (size_t i = 0; i < N; ++i) {
    if (startsWithNoCase(item, plain[i])) {
      const std::wstring replacement = underscore[i];
      item.replace(0, std::min(item.size(), replacement.size()), replacement);
      return true;
    }
  }
  return false;
}

// The bit of one item; 0 when it names no mode.
std::uint16_t snapBitOf(std::wstring item)
{
  if (!underscoreForm(item, kPlainWords, kUnderscoreWords))
    underscoreForm(item, kPlainWords2, kUnderscoreWords2);
  if (item.size() < 4)
    return 0;
  for (const SnapWord& word : kSnapWords)
    if (startsWithNoCase(item.substr(0, 4), word.word))
      return word.bit;
  return 0;
}

// Object-snap kinds of the SDK, bit by bit of the mask (bit 1 end point ... bit 1024 apparent).
std::vector<OdDb::OsnapMode> snapModesOf(std::uint16_t mask)
{
  std::vector<OdDb::OsnapMode> modes;
  for (int bit = 0; bit <= 10; ++bit)
    if (mask & (1u << bit))
      modes.push_back(static_cast<OdDb::OsnapMode>(bit + 1));
  return modes;
}
} // namespace

int CVyAPIImpl::qpx_grreadW(int track, int* type, qpx_resbufW* result, bool flag)
{
  ResetVCERRNO();
  CVyUserIOImpl* io = inputOf(m_document);
  if (!GetVyDatabase() || !io)
    return QPX_ERROR;
  return io->GetGrReadQPX(track, type, result, flag);
}

int CVyAPIImpl::qpx_grreadA(int track, int* type, qpx_resbufA* result, bool flag)
{
  qpx_resbufW* wide = qpx_newrbW(0);
  if (!wide)
    return QPX_NOMEM;
  const int code = qpx_grreadW(track, type, result ? wide : nullptr, flag);
  if (result && code == QPX_OK) {
    qpx_resbufA* narrow = nullptr;
    if (ConvertToA(*wide, &narrow) == QPX_OK && narrow) {
      // The caller's node keeps its place in the caller's list.
      qpx_resbufA* next = result->next;
      *result = *narrow;
      result->next = next;
      odrxFree(narrow);
    }
  }
  qpx_relrbW(wide);
  return code;
}

int CVyAPIImpl::qpx_capture_grread()
{
  ResetVCERRNO();
  return QPX_ERROR;
}

int CVyAPIImpl::qpx_release_grread()
{
  ResetVCERRNO();
  return QPX_ERROR;
}

// The vectors stay until the input point manager lets them go (the end of the next command).
int CVyAPIImpl::qpx_grclear()
{
  ResetVCERRNO();
  return QPX_ERROR;
}

int CVyAPIImpl::qpx_appinters(const qpx_point, const qpx_point, qpx_point)
{
  ResetVCERRNO();
  return QPX_ERROR;
}

int CVyAPIImpl::qpx_grdraw(const qpx_point from, const qpx_point to, int color, int highlight)
{
  ResetVCERRNO();
  CVyDatabase* db = GetVyDatabase();
  CVyUserIOImpl* io = inputOf(m_document);
  if (!db || !io || !from || !to)
    return QPX_ERROR;
  io->AddGraphicVector({fromUcs(db, from), fromUcs(db, to), color, highlight != 0});
  repaint(m_document);
  return QPX_OK;
}

int CVyAPIImpl::qpx_grvecsW(const qpx_resbufW* list, const double (*matrix)[4])
{
  ResetVCERRNO();
  CVyDatabase* db = GetVyDatabase();
  CVyUserIOImpl* io = inputOf(m_document);
  if (!db || !io)
    return QPX_ERROR;
  if (!list)
    return QPX_OK;
  OdGeMatrix3d transform;
  if (matrix)
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c)
        transform[r][c] = matrix[r][c];
  int color = 7;
  bool havePoint = false;
  OdGePoint3d first;
  int result = QPX_OK;
  int drawn = 0;
  for (const qpx_resbufW* node = list; node; node = node->next) {
    if (node->type == QPX_T_SHORT) {
      color = node->value.shortValue;
      continue;
    }
    if (node->type != QPX_T_POINT && node->type != QPX_T_POINT3D) {
      result = QPX_ERROR;
      break;
    }
    OdGePoint3d p(node->value.point[0], node->value.point[1], node->type == QPX_T_POINT ? 0.0 : node->value.point[2]);
    p.transformBy(transform);
    const double ucs[3] = {p.x, p.y, p.z};
    const OdGePoint3d world = fromUcs(db, ucs);
    if (!havePoint) {
      first = world;
      havePoint = true;
      continue;
    }
    io->AddGraphicVector({first, world, color, false});
    ++drawn;
    havePoint = false;
  }
  if (drawn)
    repaint(m_document);
  return result;
}

int CVyAPIImpl::qpx_grvecsA(const qpx_resbufA* list, const double (*matrix)[4])
{
  return VyApiOnWide(*this, list, [&](qpx_resbufW* wide) { return qpx_grvecsW(wide, matrix); });
}

int CVyAPIImpl::qpx_grtextW(const wchar_t* text, int* box, int*)
{
  ResetVCERRNO();
  CVySystemServices* hub = GetVySystemServices();
  CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
  CVyStatusBar* bar = frame ? frame->GetStatusBar() : nullptr;
  CVyHostAppServices* host = hostServices();
  const CVyString shown(text ? text : L"");
  if (!box) {
    if (bar)
      bar->SetText(CVyString(), false);
    if (host)
      host->setMODEMACRO(OdString());
    return QPX_T_NIL;
  }
  if (*box == -2) {
    if (bar)
      bar->SetText(shown, false);
    return QPX_OK;
  }
  if (*box == -1) {
    if (host)
      host->setMODEMACRO(shown.toOdString());
    return QPX_OK;
  }
  return QPX_T_NIL;
}

int CVyAPIImpl::qpx_grtextA(const char* text, int* box, int* highlight)
{
  return qpx_grtextW(VyWideFromNarrow(text).c_str(), box, highlight);
}

int CVyAPIImpl::qpx_getsnapmodeW(const wchar_t* text, std::uint16_t* mask)
{
  ResetVCERRNO();
  if (!text || !mask)
    return QPX_ERROR;
  *mask = 0;
  if (!*text)
    return QPX_OK;
  const wchar_t* at = text;
  while (*at == L' ')
    ++at;
  std::wstring item;
  std::uint16_t value = 0;
  for (;; ++at) {
    const wchar_t c = *at;
    if (c == L' ') {
      *mask = 0;
      return QPX_ERROR;
    }
    if (c == L',' || c == 0) {
      const std::uint16_t bit = snapBitOf(item);
      if (bit == kSnapNone) {
        *mask = kSnapNone;
        return QPX_OK;
      }
      if (!bit) {
        *mask = 0;
        return QPX_ERROR;
      }
      value |= bit;
      item.clear();
      if (c == 0)
        break;
      continue;
    }
    if (item.size() < kItemLimit)
      item += c;
  }
  *mask = (value & kSnapFrom) ? kSnapFrom : value;
  return QPX_OK;
}

int CVyAPIImpl::qpx_getsnapmodeA(const char* text, std::uint16_t* mask)
{
  if (!text)
    return qpx_getsnapmodeW(nullptr, mask);
  return qpx_getsnapmodeW(VyWideFromNarrow(text).c_str(), mask);
}

int CVyAPIImpl::qpx_osnapW(const qpx_point point, const wchar_t* mode, qpx_point result)
{
  ResetVCERRNO();
  if (!GetVyDatabase())
    return QPX_ERROR;
  std::uint16_t mask = 0;
  if (qpx_getsnapmodeW(mode, &mask) == QPX_OK && (mask & ~kSnapFrom))
    return qpx_osnap_mode(point, mask, result);
  setERRNO(m_document ? kErrBadSnapMode : kErrNoDocument);
  return QPX_ERROR;
}

int CVyAPIImpl::qpx_osnapA(const qpx_point point, const char* mode, qpx_point result)
{
  return qpx_osnapW(point, mode ? VyWideFromNarrow(mode).c_str() : nullptr, result);
}

// The nearest snap point of the modes among the entities of the current space under the
// aperture around the point.
int CVyAPIImpl::qpx_osnap_mode(const qpx_point point, int mask, qpx_point result)
{
  ResetVCERRNO();
  CVyDatabase* db = GetVyDatabase();
  if (!db || !point || !result)
    return QPX_ERROR;
  const OdGePoint3d pick = fromUcs(db, point);
  CVyHostAppServices* host = hostServices();
  const int aperture = std::max<int>(host ? host->getAPERTURE() : 10, 1);
  CVyView* view = GetActiveVyView();
  const double pixels = view ? view->PixelsPerUnit() : 0.0;
  const double radius = pixels > 0.0 ? aperture / pixels : static_cast<double>(aperture);
  const std::vector<OdDb::OsnapMode> modes = snapModesOf(static_cast<std::uint16_t>(mask));
  if (modes.empty())
    return QPX_ERROR;
  const OdGeMatrix3d worldToEye = view ? view->worldToDevice() : OdGeMatrix3d::kIdentity;
  const OdGePoint3d last = db->getLASTPOINT();
  bool underAperture = false;
  bool found = false;
  double best = std::numeric_limits<double>::max();
  OdGePoint3d snapped;
  try {
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getActiveLayoutBTRId().openObject());
    if (space.isNull())
      space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
    if (space.isNull())
      return QPX_ERROR;
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      OdDbEntityPtr entity = it->entity();
      if (entity.isNull())
        continue;
      // Only what lies under the aperture takes part, as the pick box would find it.
      OdGePoint3d nearest;
      bool near = false;
      OdGePoint3dArray nearPoints;
      if (entity->getOsnapPoints(OdDb::kOsModeNear, 0, pick, pick, worldToEye, nearPoints) == eOk)
        for (const OdGePoint3d& p : nearPoints)
          near = near || p.distanceTo(pick) <= radius;
      if (!near)
        continue;
      underAperture = true;
      for (OdDb::OsnapMode mode : modes) {
        OdGePoint3dArray points;
        if (entity->getOsnapPoints(mode, 0, pick, last, worldToEye, points) != eOk)
          continue;
        for (const OdGePoint3d& p : points) {
          const double d = p.distanceTo(pick);
          if (d < best) {
            best = d;
            snapped = p;
            found = true;
          }
        }
      }
    }
  } catch (const OdError&) {
    return QPX_ERROR;
  }
  if (!underAperture)
    return QPX_ERROR;
  if (!found)
    return QPX_NONE;
  toUcs(db, snapped, result);
  return QPX_OK;
}

int CVyAPIImpl::qpx_getcurr_mousepos(qpx_point point)
{
  ResetVCERRNO();
  CVyDatabase* db = GetVyDatabase();
  CVyUserIOImpl* io = inputOf(m_document);
  if (!db || !io || !point)
    return QPX_ERROR;
  OdGePoint3d primary;
  io->GetPrimaryPoint(primary);
  toUcs(db, primary, point);
  return QPX_OK;
}

int CVyAPIImpl::qpx_draggenW(const qpx_name set, const wchar_t* prompt, int cursor,
                             int (*scan)(double*, double (*)[4]), qpx_point point)
{
  ResetVCERRNO();
  CVyDatabase* db = GetVyDatabase();
  CVyUserIOImpl* io = inputOf(m_document);
  CVySelectionSetImplPrivate* found = db ? m_selectionSets.GetSS(set) : nullptr;
  if (!db || !io || !found)
    return QPX_ERROR;
  OdGePoint3d local = OdGePoint3d::kOrigin;
  const int result = io->Draggen(CVyString(prompt ? prompt : L""), found, scan, cursor, &local, nullptr);
  if (point)
    toUcs(db, local, point);
  return result;
}

int CVyAPIImpl::qpx_draggenA(const qpx_name set, const char* prompt, int cursor,
                             int (*scan)(double*, double (*)[4]), qpx_point point)
{
  return qpx_draggenW(set, VyWideFromNarrow(prompt).c_str(), cursor, scan, point);
}

int CVyAPIImpl::qpx_init_dragmodeW(int mode, const qpx_resbufW* points)
{
  ResetVCERRNO();
  CVyDatabase* db = GetVyDatabase();
  CVyUserIOImpl* io = inputOf(m_document);
  if (!db || !io)
    return QPX_ERROR;
  std::vector<OdGePoint3d> world;
  for (const qpx_resbufW* node = points; node; node = node->next) {
    if (node->type != QPX_T_POINT && node->type != QPX_T_POINT3D)
      return QPX_ERROR;
    // More than two points is not a drag's; the drag mode stays as it was.
    if (world.size() == 2)
      return QPX_ERROR;
    const double p[3] = {node->value.point[0], node->value.point[1],
                         node->type == QPX_T_POINT ? 0.0 : node->value.point[2]};
    world.push_back(fromUcs(db, p));
  }
  if (!GetActiveVyView())
    return QPX_ERROR;
  return io->SetDragMode(mode, world.empty() ? nullptr : &world[0], world.size() > 1 ? &world[1] : nullptr);
}

int CVyAPIImpl::qpx_init_dragmodeA(int mode, const qpx_resbufA* points)
{
  return VyApiOnWide(*this, points, [&](qpx_resbufW* wide) { return qpx_init_dragmodeW(mode, wide); });
}

int CVyAPIImpl::qpx_exit_dragmode()
{
  ResetVCERRNO();
  CVyUserIOImpl* io = inputOf(m_document);
  if (!GetVyDatabase() || !io || !GetActiveVyView())
    return QPX_ERROR;
  return io->SetDragMode(-1, nullptr, nullptr);
}
