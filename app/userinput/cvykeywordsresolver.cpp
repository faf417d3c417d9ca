#include "userinput/cvykeywordsresolver.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cwctype>

#include "cvyutils.h"

namespace
{
QString tr(const char* text) { return QCoreApplication::translate("CVyUserIOImpl", text); }

bool isCapital(wchar_t ch) { return (ch >= L'A' && ch <= L'Z') || (ch > 127 && std::iswupper(ch)); }
bool isDigit(wchar_t ch) { return ch >= L'0' && ch <= L'9'; }

std::vector<std::wstring> words(const std::wstring& text)
{
  std::vector<std::wstring> out;
  std::wstring current;
  for (wchar_t ch : text) {
    if (ch == L' ') {
      if (!current.empty())
        out.push_back(current);
      current.clear();
    } else {
      current += ch;
    }
  }
  if (!current.empty())
    out.push_back(current);
  return out;
}

CVyString upper(const CVyString& text)
{
  CVyString out(text);
  out.makeUpper();
  return out;
}

// Languages whose users type the global keywords as often as the local ones.
bool globalFallback()
{
  const QLocale::Language language = QLocale::system().language();
  return language == QLocale::Japanese || language == QLocale::Chinese || language == QLocale::Korean;
}
} // namespace

void CVyKeywordsResolver::ParseAbbreviation(const CVyString& text, CVyString& name, CVyString& abbreviation,
                                            CVyString& alternative)
{
  name = CVyString();
  abbreviation = CVyString();
  alternative = CVyString();
  const std::wstring& s = text.str();
  const std::size_t comma = s.find(L',');
  if (comma != std::wstring::npos) {
    std::wstring abbr = s.substr(comma + 1);
    const std::size_t further = abbr.find(L',');
    if (further != std::wstring::npos && further > 0) {
      alternative = CVyString(abbr.substr(further + 1));
      abbr = abbr.substr(0, further);
    }
    abbreviation = CVyString(abbr);
    bool found = false;
    for (const std::wstring& word : words(s.substr(0, comma))) {
      if (word.find(abbr) == std::wstring::npos)
        continue;
      if (found) {
        name = text;
        break;
      }
      name = CVyString(word);
      found = true;
    }
    return;
  }
  const std::vector<std::wstring> list = words(s);
  bool found = false;
  for (const std::wstring& word : list) {
    std::size_t i = 0;
    while (i < word.size() && !isCapital(word[i]) && !isDigit(word[i]))
      ++i;
    if (i == word.size()) {
      if (list.size() == 1) {
        name = CVyString(word);
        abbreviation = CVyString(word);
      }
      continue;
    }
    if (found) {
      name = text;
      break;
    }
    found = true;
    name = CVyString(word);
    std::size_t r = 0;
    while (i + r < word.size() && (isCapital(word[i + r]) || isDigit(word[i + r])))
      ++r;
    if (isDigit(word[i]) && isDigit(word.back()))
      abbreviation = CVyString(word.substr(i));
    else
      abbreviation = CVyString(word.substr(i, r));
  }
}

void CVyKeywordsResolver::SetKeywords(const std::vector<CVyString>& global, const std::vector<CVyString>& local)
{
  for (auto* list : {&m_global, &m_globalAbbr, &m_globalAlt, &m_local, &m_localAbbr, &m_localAlt, &m_display})
    list->clear();
  m_globalTexts = global;
  m_localTexts = local;
  const std::size_t count = std::max(global.size(), local.size());
  m_globalTexts.resize(count);
  m_localTexts.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const CVyString g = i < global.size() ? global[i] : CVyString();
    const CVyString l = i < local.size() ? local[i] : CVyString();
    const int comma = l.find(L',');
    m_display.push_back(comma >= 0 ? l.left(comma) : l);
    CVyString name, abbr, alt;
    ParseAbbreviation(g, name, abbr, alt);
    m_global.push_back(name);
    m_globalAbbr.push_back(abbr);
    m_globalAlt.push_back(alt);
    ParseAbbreviation(l, name, abbr, alt);
    m_local.push_back(name);
    m_localAbbr.push_back(abbr);
    m_localAlt.push_back(alt);
  }
}

void CVyKeywordsResolver::SetKeywords(const CVyKeywordArray& keywords)
{
  std::vector<CVyString> global, local;
  for (int i = 0; i < keywords.size(); ++i) {
    global.push_back(keywords.global(i));
    local.push_back(keywords.local(i));
  }
  SetKeywords(global, local);
}

void CVyKeywordsResolver::FindKeywordInArray(const CVyString& typed, const std::vector<CVyString>& names,
                                             const std::vector<CVyString>& abbreviations,
                                             const std::vector<CVyString>& alternatives, OdArray<int>& positions)
{
  const int n = typed.getLength();
  const CVyString T = upper(typed);
  std::vector<int> full, partial;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const CVyString& N = names[i];
    const CVyString& A = abbreviations[i];
    const CVyString& X = alternatives[i];
    const int m = A.getLength();
    const int pos = static_cast<int>(i);
    if (n < m) {
      if (A.left(n).equalNoCase(typed))
        partial.push_back(pos);
      continue;
    }
    bool isFull = false;
    if (n == m) {
      isFull = typed.equalNoCase(A) || (n > 0 && typed.equalNoCase(X));
    } else {
      const CVyString Nu = upper(N);
      const CVyString Au = upper(A);
      if (T.find(Au) < 0) {
        isFull = typed.equalNoCase(N);
      } else {
        const int p = Nu.find(T);
        if (p == 0 || (p == 1 && Nu.getLength() && Nu.getAt(0) == L'_') || (p >= 1 && Nu.find(Au) == p))
          isFull = true;
        else
          isFull = typed.equalNoCase(N);
      }
      if (!isFull && n > 0)
        isFull = typed.equalNoCase(X);
    }
    if (isFull)
      full.push_back(pos);
  }
  if (full.size() + partial.size() <= 1) {
    if (!full.empty())
      positions.push_back(full.front());
    else if (!partial.empty())
      positions.push_back(partial.front());
    return;
  }
  std::vector<int> candidates = full.empty() ? partial : full;
  std::stable_sort(candidates.begin(), candidates.end(), [&](int a, int b) {
    return abbreviations[static_cast<std::size_t>(a)].getLength() >
           abbreviations[static_cast<std::size_t>(b)].getLength();
  });
  const int longest = abbreviations[static_cast<std::size_t>(candidates.front())].getLength();
  std::vector<int> kept;
  for (int c : candidates)
    if (abbreviations[static_cast<std::size_t>(c)].getLength() == longest)
      kept.push_back(c);
  bool allEqual = true;
  for (int c : kept)
    allEqual = allEqual &&
               abbreviations[static_cast<std::size_t>(c)].equalNoCase(abbreviations[static_cast<std::size_t>(kept[0])]);
  if (kept.size() >= 2 && allEqual)
    kept.resize(1);
  for (int c : kept)
    positions.push_back(c);
}

void CVyKeywordsResolver::FindKeyword(const CVyString& typed, CVyString& resolved, OdArray<int>& positions) const
{
  resolved = typed;
  if (typed.isEmpty())
    return;
  if (typed.getAt(0) == L'_' || m_global.empty()) {
    const CVyString rest = typed.getAt(0) == L'_' ? typed.mid(1) : typed;
    FindKeywordInArray(rest, m_global, m_globalAbbr, m_globalAlt, positions);
  } else {
    FindKeywordInArray(typed, m_local, m_localAbbr, m_localAlt, positions);
    if (positions.isEmpty() && globalFallback())
      FindKeywordInArray(typed, m_global, m_globalAbbr, m_globalAlt, positions);
  }
  if (positions.size() == 1)
    resolved = m_global[static_cast<std::size_t>(positions[0])];
}

bool CVyKeywordsResolver::GetLocalKeyword(const CVyString& global, CVyString& local) const
{
  for (std::size_t i = 0; i < m_global.size(); ++i)
    if (m_global[i].equalNoCase(global)) {
      local = m_local[i];
      return true;
    }
  local = global;
  return false;
}

CVyString CVyKeywordsResolver::prompt(const CVyString* extra, bool withOr) const
{
  const bool hasExtra = extra && !extra->isEmpty();
  if (m_display.empty() && !hasExtra)
    return CVyString();
  const CVyString color(CVyUtils::getKwdOptionColor());
  const CVyString orText(tr(" or "));
  CVyString out;
  for (std::size_t i = 0; i < m_display.size(); ++i) {
    if (i > 0)
      out += (withOr && !hasExtra && i + 1 == m_display.size()) ? orText : CVyString(L", ");
    out += CVyString(QStringLiteral("<font color=\"%1\">").arg(color.toQString()));
    const CVyString& text = m_display[i];
    const CVyString& abbr = m_localAbbr[i];
    const int f = abbr.isEmpty() ? -1 : text.find(abbr);
    if (f >= 0) {
      out += text.left(f) + L"<u>" + text.mid(f, abbr.getLength()) + L"</u>" + text.mid(f + abbr.getLength());
    } else {
      bool digitDone = false;
      for (int k = 0; k < text.getLength(); ++k) {
        const wchar_t ch = text.getAt(k);
        const bool mark = digitDone ? isDigit(ch) : (isCapital(ch) || isDigit(ch));
        if (mark) {
          out += CVyString(L"<u>") + ch + L"</u>";
          digitDone = digitDone || isDigit(ch);
        } else {
          out += ch;
        }
      }
    }
    out += L"</font>";
  }
  if (hasExtra) {
    if (!m_display.empty())
      out += withOr ? orText : CVyString(L", ");
    out += CVyString(QStringLiteral("<font color=\"%1\"><i>").arg(color.toQString())) + *extra + L"</i></font>";
  }
  return out;
}

CVyString CVyKeywordsResolver::GetKeywordsPrompt(const CVyString* extra) const { return prompt(extra, false); }

CVyString CVyKeywordsResolver::GetKeywordsPromptInclOr(const CVyString* extra) const { return prompt(extra, true); }
