// Point modifiers and one-shot snaps typed at a point prompt.
#include <QCoreApplication>

#include "cvycustomosnapmanager.h"
#include "cvytracker.h"
#include "userinput/cvygetpointmodifier.h"
#include "userinput/cvyuserioimpl.h"

namespace
{
CVyString local(const char* text)
{
  return CVyString(QCoreApplication::translate(
    "CVyUserIOImpl", text, "[PROCESS MODIFIER] Command Option: Upper- and Lowercase letters are relevant."));
}

struct ModifierKeyword
{
  int minimum;
  const wchar_t* global;
  const char* local;
};

const ModifierKeyword kModifierKeywords[] = {
  {2, L"_.X,.X", ".X,.X"},
  {2, L"_.Y,.Y", ".Y,.Y"},
  {2, L"_.Z,.Z", ".Z,.Z"},
  {2, L"_TT", "TT"},
  {2, L"_TK", "TK"},
  {3, L"_.XY,.XY", ".XY,.XY"},
  {3, L"_.XZ,.XZ", ".XZ,.XZ"},
  {3, L"_.YZ,.YZ", ".YZ,.YZ"},
  {3, L"_FROm", "FROm"},
  {3, L"_MTP", "MTP"},
  {3, L"_M2P,M2P", "M2P,M2P"},
  {3, L"_TRAcking", "TRAcking"},
  {3, L"_ENDpoint", "ENDpoint"},
  {3, L"_MIDpoint", "MIDpoint"},
  {3, L"_GCENter", "GCENter"},
  {3, L"_INTersection", "INTersection"},
  {3, L"_EXTension", "EXTension"},
  {3, L"_APPint", "APPint"},
  {3, L"_CENter", "CENter"},
  {3, L"_NODe", "NODe"},
  {3, L"_QUAdrant", "QUAdrant"},
  {3, L"_INSert", "INSert"},
  {3, L"_PERpend", "PERpend"},
  {3, L"_TANgent", "TANgent"},
  {3, L"_NEArest", "NEArest"},
  {3, L"_PARallel", "PARallel"},
  {3, L"_NONe", "NONe"},
  {4, L"_.XYZ,.XYZ", ".XYZ,.XYZ"},
};

struct FilterCall
{
  const wchar_t* global;
  int type;
  int axes;
};

const FilterCall kFilters[] = {
  {L"_.X", 2, 0x100},  {L"_.Y", 3, 0x200},  {L"_.Z", 4, 0x400},   {L"_.XY", 5, 0x300},
  {L"_.XZ", 6, 0x500}, {L"_.YZ", 7, 0x600}, {L"_.XYZ", 8, 0x700},
};

// The global name without its alternative ("_.X,.X" gives "_.X"), with its leading "_".
CVyString globalName(const CVyString& resolved)
{
  QString text = resolved.toQString();
  const int comma = text.indexOf(QLatin1Char(','));
  if (comma >= 0)
    text = text.left(comma);
  if (!text.startsWith(QLatin1Char('_')))
    text.prepend(QLatin1Char('_'));
  return CVyString(text);
}
} // namespace

bool CVyUserIOImpl::FindOsnapAt(const OdGePoint3d& point, OdGePoint3d& found)
{
  ComputeFinalPoint(point);
  return GetOsnapPoint(found);
}

OdResBufPtr CVyUserIOImpl::processModifier(CVyString& text, CVyTracker* tracker,
                                           std::vector<CVyTracker*>* extra)
{
  // An empty answer (Enter) names no modifier: the keyword lists need not be made for it.
  if (text.isEmpty())
    return OdResBufPtr();
  std::vector<CVyTracker*> reduced;
  if (extra)
    for (CVyTracker* t : *extra)
      if (!t || !t->GetName().equalNoCase(L"CVyFilterTracker"))
        reduced.push_back(t);
  const int length = text.toQString().remove(QLatin1Char('_')).length();
  std::vector<CVyString> global, locals;
  for (const ModifierKeyword& keyword : kModifierKeywords)
    if (length >= keyword.minimum) {
      global.emplace_back(keyword.global);
      locals.push_back(local(keyword.local));
    }
  CVyKeywordsResolver resolver;
  resolver.SetKeywords(global, locals);
  CVyString resolved;
  OdArray<int> matches;
  resolver.FindKeyword(text, resolved, matches);

  auto finish = [&](int code, const OdGePoint3d& point) -> OdResBufPtr {
    if (code == kNormal) {
      OdResBufPtr rb = OdResBuf::newRb(5009);
      rb->setPoint3d(point);
      return rb;
    }
    return OdResBuf::newRb(code);
  };
  auto echoText = [&]() {
    OdResBufPtr rb = OdResBuf::newRb(5005);
    rb->setString(text.toOdString());
    PrintParameter(rb);
  };

  if (matches.size() == 1) {
    const CVyString name = globalName(global[static_cast<std::size_t>(matches[0])]);
    Fire_BeginModifier();
    echoText();
    CVyGetPointModifier modifier(this, tracker, &reduced);
    OdGePoint3d point;
    int code = kError;
    if (modifier.IsOsnapMode(name)) {
      code = modifier.DoOsnap(name, point);
    } else if (name.equalNoCase(L"_FROm")) {
      code = modifier.DoFrom(point);
    } else if (name.equalNoCase(L"_MTP") || name.equalNoCase(L"_M2P")) {
      code = modifier.DoMTP(point);
    } else if (name.equalNoCase(L"_TRAcking") || name.equalNoCase(L"_TK")) {
      code = modifier.DoTrack(point);
    } else if (name.equalNoCase(L"_TT")) {
      code = modifier.DoTempTrackPoint(12, point);
    } else {
      for (const FilterCall& filter : kFilters)
        if (name.equalNoCase(filter.global))
          code = modifier.DoGetPoint(filter.type, filter.axes, point);
    }
    Fire_EndModifier(name);
    if (code == kKeyword) {
      // The text typed during the modifier is processed as a keyword of the request.
      text = m_userInput;
      return OdResBufPtr();
    }
    return finish(code, point);
  }
  if (text.isEmpty())
    return OdResBufPtr();
  CVyCustomOsnapManager* custom = GetVyCustomOsnapManagerImpl();
  CVyCustomOsnapMode* mode = custom ? custom->getCustomOsnapMode(text) : nullptr;
  if (!mode)
    return OdResBufPtr();
  const bool wasActive = custom->isActiveOsnapMode(mode);
  custom->activateOsnapMode(text);
  Fire_BeginModifier();
  echoText();
  CVyGetPointModifier modifier(this, tracker, &reduced);
  OdGePoint3d point;
  const int code = modifier.DoOsnap(text, point);
  if (!wasActive)
    custom->deactivateOsnapMode(text);
  Fire_EndModifier(text);
  if (code == kKeyword) {
    text = m_userInput;
    return OdResBufPtr();
  }
  return finish(code, point);
}
