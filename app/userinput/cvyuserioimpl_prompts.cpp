// Prompt composition: the HTML fragments of the questions, their defaults and option lists.
#include <QCoreApplication>

#include "OdTextHelpers.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvyhostappservices.h"
#include "cvysystemservices.h"
#include "cvydocument.h"
#include "cvytestutils.h"
#include "cvyunitsformatter.h"
#include "cvyutils.h"
#include "userinput/cvyuserioimpl.h"

namespace
{
CVyString tr(const char* text) { return CVyString(QCoreApplication::translate("CVyUserIOImpl", text)); }

CVyString defaultBlock(const CVyString& value)
{
  return tr("Default:") + CVyString(L" <font color=\"") + CVyString(CVyUtils::getKwdDefaultColor()) +
         L"\"><b>" + value + L"</b></font><br> ";
}

CVyString question(const CVyString& text) { return CVyString(L"<b>") + text + L"&raquo;</b> "; }
} // namespace

void CVyUserIOImpl::Initget(int flags, const std::vector<CVyString>& global, const std::vector<CVyString>& local)
{
  std::vector<CVyInitgetKeyword> keywords;
  for (std::size_t i = 0; i < std::max(global.size(), local.size()); ++i)
    keywords.push_back(CVyInitgetKeyword{i < global.size() ? global[i] : CVyString(),
                                         i < local.size() ? local[i] : CVyString()});
  m_currentPrompt = CVyString();
  Initget(flags, keywords);
}

CVyKeywordsResolver* CVyUserIOImpl::GetInitgetKeywords()
{
  if (m_pendingInitget)
    return &m_pendingInitget->resolver;
  if (m_contexts.size() > 1 && m_contexts.back()->GetInitgetData())
    return &m_contexts.back()->GetInitgetData()->resolver;
  m_pendingInitget = std::make_unique<InitgetData>();
  return &m_pendingInitget->resolver;
}

void CVyUserIOImpl::FormatOptionsHead(const CVyString&, CVyString& text) const
{
  const CVyKeywordsResolver* resolver = const_cast<CVyUserIOImpl*>(this)->GetInitgetKeywords();
  const CVyString list = resolver->GetKeywordsPrompt(&m_promptExplanation);
  if (!list.isEmpty())
    text += tr("Options:") + L" " + list + L" " + tr("or") + L"<br>";
}

void CVyUserIOImpl::FormatOptionsTail(const CVyString& q, CVyString& text) const { text += question(q); }

CVyString CVyUserIOImpl::GetPrompt(const CVyString& q) const
{
  if (!CVyTestUtils::IsGUIEnabled())
    return CVyString();
  CVyString text(L"\n");
  FormatOptionsHead(q, text);
  FormatOptionsTail(q, text);
  return text;
}

CVyString CVyUserIOImpl::GetPrompt(const CVyString& q, const CVyString& note) const
{
  if (!CVyTestUtils::IsGUIEnabled())
    return CVyString();
  CVyString text(L"\n");
  FormatOptionsHead(q, text);
  text += CVyString(L"<b>") + q + L" (" + note + L")&raquo;</b> ";
  return text;
}

CVyString CVyUserIOImpl::GetPromptString(const CVyString& q, const CVyString* def) const
{
  if (!CVyTestUtils::IsGUIEnabled())
    return CVyString();
  if (!def || def->isEmpty())
    return GetPrompt(q);
  CVyString text = CVyString(L"\n") + defaultBlock(*def);
  FormatOptionsHead(q, text);
  FormatOptionsTail(q, text);
  return text;
}

namespace
{
CVyUnitsFormatter formatterOf(CVyDocument* document)
{
  CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
  return CVyUnitsFormatter(database);
}
} // namespace

CVyString CVyUserIOImpl::GetPromptReal(const CVyString& q, const double* def) const
{
  if (!CVyTestUtils::IsGUIEnabled())
    return CVyString();
  if (!def)
    return GetPrompt(q);
  // Reals show in decimal units whatever the drawing's linear units.
  CVyString text = CVyString(L"\n") + defaultBlock(formatterOf(m_document).RealToString(*def, 2, -1));
  FormatOptionsHead(q, text);
  FormatOptionsTail(q, text);
  return text;
}

CVyString CVyUserIOImpl::GetPromptDist(const CVyString& q, const double* def) const
{
  if (!CVyTestUtils::IsGUIEnabled())
    return CVyString();
  if (!def)
    return GetPrompt(q);
  CVyString text = CVyString(L"\n") + defaultBlock(formatterOf(m_document).RealToString(*def, -1, -1));
  FormatOptionsHead(q, text);
  FormatOptionsTail(q, text);
  return text;
}

CVyString CVyUserIOImpl::GetPromptInt(const CVyString& q, const int* def) const
{
  if (!CVyTestUtils::IsGUIEnabled())
    return CVyString();
  if (!def)
    return GetPrompt(q);
  CVyString text = CVyString(L"\n") + defaultBlock(formatterOf(m_document).IntToString(*def));
  FormatOptionsHead(q, text);
  FormatOptionsTail(q, text);
  return text;
}

CVyString CVyUserIOImpl::GetPromptKeyword(const CVyString* defaultKeyword, const CVyString* q) const
{
  if (!CVyTestUtils::IsGUIEnabled())
    return CVyString();
  const CVyKeywordsResolver* resolver = const_cast<CVyUserIOImpl*>(this)->GetInitgetKeywords();
  CVyString text(L"\n");
  if (defaultKeyword && !defaultKeyword->isEmpty())
    text += defaultBlock(*defaultKeyword);
  text += tr("Options:") + L" " + resolver->GetKeywordsPromptInclOr(&m_promptExplanation) + L"<br>";
  text += question(q ? *q : tr("Specify option"));
  return text;
}

CVyString CVyUserIOImpl::GetPromptKeyword(const CVyString& q, const CVyString* defaultKeyword) const
{
  if (!CVyTestUtils::IsGUIEnabled())
    return CVyString();
  const CVyKeywordsResolver* resolver = const_cast<CVyUserIOImpl*>(this)->GetInitgetKeywords();
  const bool withDefault = defaultKeyword && !defaultKeyword->isEmpty();
  CVyString text(L"\n");
  if (withDefault)
    text += defaultBlock(*defaultKeyword);
  text += tr("Confirm:") + L" <b>" + q;
  if (withDefault && !q.isEmpty() && q.getAt(q.getLength() - 1) != L'.' && q.getAt(q.getLength() - 1) != L'?')
    text += L".";
  text += CVyString(L"</b><br><b>") + tr("Specify") + L" " + resolver->GetKeywordsPromptInclOr(&m_promptExplanation) +
          L"&raquo;</b> ";
  return text;
}

CVyString CVyUserIOImpl::GetPromptPoint(const CVyString& q, const OdGePoint3d* def) const
{
  if (!CVyTestUtils::IsGUIEnabled())
    return CVyString();
  if (!def)
    return GetPrompt(q);
  CVyString text = CVyString(L"\n") + defaultBlock(formatterOf(m_document).PointToString(*def, false, -1, -1, L','));
  const CVyKeywordsResolver* resolver = const_cast<CVyUserIOImpl*>(this)->GetInitgetKeywords();
  const CVyString list = resolver->GetKeywordsPrompt(&m_promptExplanation);
  if (!list.isEmpty())
    text += tr("Options: ") + L" " + list + L" " + tr("or") + L"<br>";
  FormatOptionsTail(q, text);
  return text;
}

CVyString CVyUserIOImpl::GetPromptString(const CVyString& q, const CVyString* def, const CVyString& note) const
{
  if (!CVyTestUtils::IsGUIEnabled())
    return CVyString();
  if (!def || def->isEmpty())
    return GetPrompt(q);
  CVyString text = CVyString(L"\n") + defaultBlock(*def);
  FormatOptionsHead(q, text);
  text += CVyString(L"<b>") + q + L" (" + note + L")&raquo;</b> ";
  return text;
}

CVyString CVyUserIOImpl::GetPromptInt(const CVyString& q, const int* def, const CVyString& note) const
{
  if (!CVyTestUtils::IsGUIEnabled())
    return CVyString();
  if (!def)
    return GetPrompt(q);
  CVyString text = CVyString(L"\n") + defaultBlock(formatterOf(m_document).IntToString(*def));
  FormatOptionsHead(q, text);
  text += CVyString(L"<b>") + q + L" (" + note + L")&raquo;</b> ";
  return text;
}

CVyString CVyUserIOImpl::GetPromptAngle(const CVyString& q, const double* def, bool) const
{
  if (!CVyTestUtils::IsGUIEnabled())
    return CVyString();
  if (!def)
    return GetPrompt(q);
  CVyString value;
  CVyDatabase* database = m_document ? m_document->GetVyDatabase() : nullptr;
  if (*def == 6.283185307179586) {
    // A full circle shows as one, not as zero.
    if (database) {
      CVyUnitsFormatter units(database);
      switch (units.GetAUNITS()) {
      case 0:
        value = L"360";
        break;
      case 1:
        value = L"360d";
        break;
      case 2:
        value = L"400g";
        break;
      case 3:
        value = CVyString(odDToStr(*def, 'f', units.GetAUPREC())) + L"r";
        break;
      case 4:
        value = L"N 90d E";
        break;
      default:
        break;
      }
    }
  } else {
    value = formatterOf(m_document).AngleToString(*def, -1, -1);
  }
  CVyString text = CVyString(L"\n") + defaultBlock(value);
  FormatOptionsHead(q, text);
  FormatOptionsTail(q, text);
  return text;
}

CVyString CVyUserIOImpl::GetLispPrompt(const CVyString& q) const
{
  if (!CVyTestUtils::IsGUIEnabled())
    return CVyString();
  CVyString text(L"\n");
  CVySystemServices* hub = GetVySystemServices();
  auto* services = hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
  if (services && (services->getINITGETFLAG() & 0x02))
    FormatOptionsHead(q, text);
  FormatOptionsTail(q, text);
  return text;
}
