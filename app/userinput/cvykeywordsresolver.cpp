/*
 * Turns keyword lists into names and abbreviations, matches typed text against them, and writes
 * and reads prompts that show them. Parsing fills parallel arrays, so one index stands for the
 * same keyword in its global, local and displayed forms. Typed text is looked up among the local
 * names, or among the global ones after an underscore, and a single hit is answered with the
 * global name. The parsed lists are replaced as a whole, so copies of a resolver can share them.
 * The prompt reader works the other way and recovers keyword texts from bracketed or coloured
 * prompts.
 */
#include "userinput/cvykeywordsresolver.h"

#include <memory>

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>
#include <QTextDocument>

#include <algorithm>
#include <cwctype>

#include "cvyaccessors.h"
#include "cvyhostappservices.h"
#include "cvysystemservices.h"
#include "cvyutils.h"
#include "userinput/cvykeptforever.h"

namespace
{
QString tr(const char* text) { return QCoreApplication::translate("CVyUserIOImpl", text); }

// Above 127 the answer comes from iswupper and so depends on the C locale in force; the plain
// letters A to Z do not.
bool isCapital(wchar_t ch) { return (ch >= L'A' && ch <= L'Z') || (ch > 127 && std::iswupper(ch)); }
bool isDigit(wchar_t ch) { return ch >= L'0' && ch <= L'9'; }

// Splits at blanks only, and a run of blanks yields no empty words. Tabs and other white space
// stay part of a word.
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
  CVySystemServices* hub = GetVySystemServices();
  auto* services = hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
  const int number = services ? services->getLANGUAGE() : 0;
  if (number == 6 || number == 8 || number == 9 || number == 13)
    return true;
  // A LANGUAGE value other than zero has the last word. Zero, also used when the host services are
  // missing, leaves the choice to the system locale.
  if (number != 0)
    return false;
  const QLocale::Language language = QLocale::system().language();
  return language == QLocale::Japanese || language == QLocale::Chinese || language == QLocale::Korean;
}
} // namespace

// Splits one keyword text into its name, its abbreviation and an optional alternative. With commas
// the parts are given outright: "LType,LT" gives name "LType" and abbreviation "LT", and
// "Exit,E,Q" adds the alternative "Q". Without a comma the capitals and digits mark the
// abbreviation: in "eXit" the first marked character is at 1 and the run is one long, so the
// abbreviation is "X".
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
    // A word without capitals or digits counts only when it stands alone: "all" becomes both name
    // and abbreviation. Among several words it is passed over as filler.
    if (i == word.size()) {
      if (list.size() == 1) {
        name = CVyString(word);
        abbreviation = CVyString(word);
      }
      continue;
    }
    // A second marked word makes the whole text the name, while the abbreviation stays that of the
    // first: "Undo All" gives "Undo All" and "U".
    if (found) {
      name = text;
      break;
    }
    found = true;
    name = CVyString(word);
    std::size_t r = 0;
    while (i + r < word.size() && (isCapital(word[i + r]) || isDigit(word[i + r])))
      ++r;
    // A number is kept whole although its point ends the run: "2.5" starts and ends with a digit,
    // so the abbreviation is "2.5" and not "2". "3P" ends in a letter and takes the run, which is
    // "3P".
    if (isDigit(word[i]) && isDigit(word.back()))
      abbreviation = CVyString(word.substr(i));
    else
      abbreviation = CVyString(word.substr(i, r));
  }
}

void CVyKeywordsResolver::SetKeywords(const std::vector<CVyString>& global,
                                      const std::vector<CVyString>& local)
{
  // Commands ask prompt after prompt with the same few keyword lists (the points of LINE take
  // turns with three): the last few parses are kept and copied, since everything below follows
  // from the two lists alone.
  struct Parsed
  {
    std::vector<CVyString> global, local;
    CVyKeywordsResolver resolver;
  };
  constexpr std::size_t kKept = 4;
  // Each thread has its own store, so no lock is needed.
  thread_local std::vector<Parsed> kept;
  thread_local std::size_t next = 0;
  for (const Parsed& p : kept) {
    if (p.global == global && p.local == local) {
      *this = p.resolver;
      return;
    }
  }
  // Parsing comes before storing, since the entry below holds a copy of this object with its
  // finished lists.
  Parse(global, local);
  if (kept.size() < kKept) {
    kept.push_back(Parsed{global, local, *this});
  } else {
    // The slots are reused in turn: the fifth distinct pair overwrites slot 0, the sixth slot 1,
    // and after slot 3 it starts over.
    kept[next] = Parsed{global, local, *this};
    next = (next + 1) % kKept;
  }
}

const std::shared_ptr<const CVyKeywordsResolver::Lists>& CVyKeywordsResolver::noLists()
{
  // Never destroyed: a resolver may be made or dropped by a destructor that runs at exit. Held
  // without an owner, so that making and dropping a resolver counts no references.
  static const auto* none = new std::shared_ptr<const Lists>(std::shared_ptr<const Lists>(), new Lists());
  return *none;
}

void CVyKeywordsResolver::KeepForever() { m_lists = VyKeptForever(std::move(m_lists)); }

// Builds a fresh set of lists and swaps it in at the end. Resolvers that were copied earlier, such
// as those kept by SetKeywords, go on using the former lists.
void CVyKeywordsResolver::Parse(const std::vector<CVyString>& global, const std::vector<CVyString>& local)
{
  auto lists = std::make_shared<Lists>();
  lists->globalTexts = global;
  lists->localTexts = local;
  // The shorter list is filled up with empty texts, so that an index valid in one array is valid
  // in all of them.
  const std::size_t count = std::max(global.size(), local.size());
  lists->globalTexts.resize(count);
  lists->localTexts.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const CVyString g = i < global.size() ? global[i] : CVyString();
    const CVyString l = i < local.size() ? local[i] : CVyString();
    // What is shown leaves out the abbreviation part: "LType,LT" is displayed as "LType".
    const int comma = l.find(L',');
    lists->display.push_back(comma >= 0 ? l.left(comma) : l);
    CVyString name, abbr, alt;
    ParseAbbreviation(g, name, abbr, alt);
    lists->global.push_back(name);
    lists->globalAbbr.push_back(abbr);
    lists->globalAlt.push_back(alt);
    ParseAbbreviation(l, name, abbr, alt);
    lists->local.push_back(name);
    lists->localAbbr.push_back(abbr);
    lists->localAlt.push_back(alt);
  }
  m_lists = std::move(lists);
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

// Collects the positions that the typed text may stand for. Full matches beat partial ones, and
// among equals the longest abbreviation wins. Results are appended to positions, so it must arrive
// empty for FindKeyword to judge the count.
void CVyKeywordsResolver::FindKeywordInArray(const CVyString& typed, const std::vector<CVyString>& names,
                                             const std::vector<CVyString>& abbreviations,
                                             const std::vector<CVyString>& alternatives,
                                             OdArray<int>& positions)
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
    // Text shorter than the abbreviation can only be its beginning: "L" for "LT" is a partial
    // match, used when nothing matches fully.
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
      // Longer text must contain the abbreviation or be the complete name. For "eXit" with "X",
      // "IT" fails here because it lacks the X and is not the whole name.
      if (T.find(Au) < 0) {
        isFull = typed.equalNoCase(N);
      } else {
        const int p = Nu.find(T);
        // Accepted are the start of the name, the start after a leading underscore, and a piece
        // that begins where the abbreviation begins. For "eXit" with "X", "EX" is found at 0 and
        // "XI" at 1, which is also the place of the X.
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
  // Here at least two keywords match. Typing "LA" against "Last" (abbreviation "L") and "LAyer"
  // ("LA") matches both fully; the longest abbreviation has two letters, so only "LAyer" is kept.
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
    allEqual = allEqual && abbreviations[static_cast<std::size_t>(c)].equalNoCase(
                             abbreviations[static_cast<std::size_t>(kept[0])]);
  // Keywords with the same abbreviation cannot be told apart by it, so the first in list order is
  // taken; the stable sort has preserved that order. Different abbreviations of equal length all
  // stay, and the caller sees more than one position.
  if (kept.size() >= 2 && allEqual)
    kept.resize(1);
  for (int c : kept)
    positions.push_back(c);
}

// Resolved receives the global name only when exactly one position was found; with none or several
// it stays the typed text, and the count in positions tells the caller which case it is.
void CVyKeywordsResolver::FindKeyword(const CVyString& typed, CVyString& resolved,
                                      OdArray<int>& positions) const
{
  resolved = typed;
  if (typed.isEmpty())
    return;
  // A leading underscore asks for the global names and is cut off before matching, so "_X" is
  // searched as "X".
  if (typed.getAt(0) == L'_' || m_lists->global.empty()) {
    const CVyString rest = typed.getAt(0) == L'_' ? typed.mid(1) : typed;
    FindKeywordInArray(rest, m_lists->global, m_lists->globalAbbr, m_lists->globalAlt, positions);
  } else {
    FindKeywordInArray(typed, m_lists->local, m_lists->localAbbr, m_lists->localAlt, positions);
    if (positions.isEmpty() && globalFallback())
      FindKeywordInArray(typed, m_lists->global, m_lists->globalAbbr, m_lists->globalAlt, positions);
  }
  // The position may come from the local search too; the arrays are parallel, so it is equally
  // valid for the global names.
  if (positions.size() == 1)
    resolved = m_lists->global[static_cast<std::size_t>(positions[0])];
}

bool CVyKeywordsResolver::GetLocalKeyword(const CVyString& global, CVyString& local) const
{
  for (std::size_t i = 0; i < m_lists->global.size(); ++i)
    if (m_lists->global[i].equalNoCase(global)) {
      local = m_lists->local[i];
      return true;
    }
  local = global;
  return false;
}

// Builds the keyword part of a prompt as HTML, with the part to type underlined. Without keywords
// and without extra text the result is empty.
CVyString CVyKeywordsResolver::prompt(const CVyString* extra, bool withOr) const
{
  const bool hasExtra = extra && !extra->isEmpty();
  if (m_lists->display.empty() && !hasExtra)
    return CVyString();
  const CVyString color(CVyUtils::getKwdOptionColor());
  const CVyString orText(tr(" or "));
  CVyString out;
  for (std::size_t i = 0; i < m_lists->display.size(); ++i) {
    // The word "or" belongs before the last item only. Keywords A, B, C give "A, B or C"; with
    // extra text D that one is last, so this loop writes commas and the step after it writes the
    // "or".
    if (i > 0)
      out += (withOr && !hasExtra && i + 1 == m_lists->display.size()) ? orText : CVyString(L", ");
    out += CVyString(QStringLiteral("<font color=\"%1\">").arg(color.toQString()));
    const CVyString& text = m_lists->display[i];
    const CVyString& abbr = m_lists->localAbbr[i];
    const int f = abbr.isEmpty() ? -1 : text.find(abbr);
    if (f >= 0) {
      out += text.left(f) + L"<u>" + text.mid(f, abbr.getLength()) + L"</u>" + text.mid(f + abbr.getLength());
    } else {
      // When the abbreviation does not occur in the shown text, the capitals and digits are
      // underlined one by one. After the first digit only further digits are marked, so a capital
      // that follows a number stays plain.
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
    if (!m_lists->display.empty())
      out += withOr ? orText : CVyString(L", ");
    out +=
      CVyString(QStringLiteral("<font color=\"%1\"><i>").arg(color.toQString())) + *extra + L"</i></font>";
  }
  return out;
}

CVyString CVyKeywordsResolver::GetKeywordsPrompt(const CVyString* extra) const
{
  return prompt(extra, false);
}

CVyString CVyKeywordsResolver::GetKeywordsPromptInclOr(const CVyString* extra) const
{
  return prompt(extra, true);
}

namespace
{
void trimLeftText(QString& text, const QString& part)
{
  if (!part.isEmpty() && text.startsWith(part))
    text.remove(0, part.length());
}

void trimLeftSpace(QString& text)
{
  int i = 0;
  while (i < text.length() && text.at(i).isSpace())
    ++i;
  text.remove(0, i);
}

void trimRightSpace(QString& text)
{
  int n = text.length();
  while (n > 0 && text.at(n - 1).isSpace())
    --n;
  text.truncate(n);
}
} // namespace

// Recovers keyword texts from a prompt and returns false when there are none. Two forms are read:
// a bracketed list parted by slashes, as in "Specify point [Undo/Close]:", which gives "Undo" and
// "Close", and coloured HTML such as the prompt method writes.
bool CVyKeywordsResolver::GetKeywordsFromPrompt(const CVyString& prompt, std::vector<CVyString>& keywords,
                                                bool keepAbbreviations)
{
  keywords.clear();
  QString w = prompt.toQString();
  const QString of = QStringLiteral("\n") + tr("of ");
  const QString to = QStringLiteral("\n") + tr("to ");
  if (w.compare(of, Qt::CaseInsensitive) == 0 || w.compare(to, Qt::CaseInsensitive) == 0)
    w.clear();
  while (w.startsWith(QLatin1Char('\n')))
    w.remove(0, 1);
  trimLeftSpace(w);
  auto plainOf = [](const QString& html) {
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
  };
  QStringList items;
  if (!w.contains(QLatin1Char('[')) || !w.contains(QLatin1Char(']'))) {
    QString decoded(w);
    decoded.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
      .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
      .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
      .replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    // If rendering the text as HTML changes nothing beyond the four entities decoded above, it
    // holds no markup and therefore no marked keywords.
    if (plainOf(w) == decoded)
      return false;
    const QString br = QStringLiteral("<br>");
    if (w.startsWith(tr("Default:"))) {
      const int b = w.indexOf(br);
      if (b > 0)
        w.remove(0, b);
      trimLeftText(w, br);
      trimLeftSpace(w);
    }
    int q = w.indexOf(QStringLiteral("?</b>"));
    if (q < 0)
      q = w.indexOf(QStringLiteral(".</b>"));
    // The cut is just after the question mark or full stop. The closing bold tag left at the front
    // is removed with the stray tags further down.
    if (q >= 0)
      w = w.mid(q + 1);
    const int italic = w.indexOf(QStringLiteral("<i>"));
    // Text in italics goes entirely, which is how the prompt method writes its extra text, so that
    // text does not come back as a keyword. Without a closing tag everything from the opening one
    // on is dropped.
    if (italic >= 0) {
      const int end = w.indexOf(QStringLiteral("</i>"), italic);
      w.remove(italic, end < 0 ? w.length() - italic : end + 4 - italic);
    }
    // Whole bold passages are removed, tags and content. Every turn shortens the text, so the loop
    // ends; an unpaired tag stops it and is left to the clean-up below.
    for (;;) {
      const int open = w.indexOf(QStringLiteral("<b>"));
      const int close = w.indexOf(QStringLiteral("</b>"));
      if (open < 0 || close < 0 || open > close)
        break;
      w.remove(open, close + 4 - open);
    }
    w.remove(tr("Options:"));
    if (!keepAbbreviations)
      w.remove(QStringLiteral("<u>")).remove(QStringLiteral("</u>"));
    w.remove(QStringLiteral("<b>")).remove(QStringLiteral("</b>")).remove(QStringLiteral("&raquo;"));
    w.remove(QStringLiteral("<font color=\"%1\">").arg(CVyUtils::getKwdDefaultColor()));
    w.remove(QStringLiteral("<font color=\"%1\">").arg(CVyUtils::getKwdOptionColor()));
    w.remove(QStringLiteral("</font>"));
    // From here on commas are the only separator, so the last two keywords, joined by "or", are
    // split like the others.
    w.replace(tr(" or "), QStringLiteral(","));
    trimLeftText(w, tr("Specify"));
    trimLeftSpace(w);
    const int b = w.indexOf(br);
    if (b > 0) {
      w.truncate(b);
      const QString r = QStringLiteral(" ") + tr("or");
      // The search starts just before the cut, so it finds an "or" at the end of the first line
      // and not one inside a keyword earlier on.
      if (w.indexOf(r, std::max(0, b - r.length())) >= 0 || w == tr("or")) {
        if (w.endsWith(tr("or")))
          w.chop(tr("or").length());
        trimRightSpace(w);
      }
    } else if (b == 0) {
      trimLeftText(w, br);
      trimLeftText(w, tr("Specify"));
      trimLeftSpace(w);
    }
    items = w.split(QLatin1Char(','));
    if (keepAbbreviations)
      for (QString& item : items) {
        if (!item.contains(QStringLiteral("<u>")))
          continue;
        // Rewrites the underlining as the comma form that ParseAbbreviation reads: "e<u>X</u>it"
        // becomes "eXit,X".
        QString plain, underlined;
        bool inside = false;
        for (int i = 0; i < item.length();) {
          if (item.midRef(i, 3) == QLatin1String("<u>")) {
            inside = true;
            i += 3;
          } else if (item.midRef(i, 4) == QLatin1String("</u>")) {
            inside = false;
            i += 4;
          } else {
            plain += item.at(i);
            if (inside)
              underlined += item.at(i);
            ++i;
          }
        }
        item = plain + QLatin1Char(',') + underlined;
      }
  } else {
    QString plain = plainOf(w);
    plain = plain.mid(plain.indexOf(QLatin1Char('[')) + 1);
    const int close = plain.indexOf(QLatin1Char(']'));
    if (close >= 0)
      plain.truncate(close);
    items = plain.split(QLatin1Char('/'));
  }
  for (const QString& item : items) {
    const QString trimmed = item.trimmed();
    if (!trimmed.isEmpty())
      keywords.push_back(CVyString(trimmed));
  }
  return !keywords.empty();
}
