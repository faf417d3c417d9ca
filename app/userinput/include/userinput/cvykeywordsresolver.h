#pragma once

#include <memory>
#include <vector>

#include "OdArray.h"
#include "cvykeywordarray.h"
#include "cvystring.h"

// The keyword list of one prompt. Every keyword has a global (untranslated) and a local form,
// each with its own abbreviation and an optional whole-word alternative; commands always
// receive the global name. A plain value (copies share the parsed lists, which never change
// once made); main thread only.
class CVyKeywordsResolver
{
public:
  // A moved-from resolver keeps its lists: copying is as cheap as moving.
  CVyKeywordsResolver() = default;
  CVyKeywordsResolver(const CVyKeywordsResolver&) = default;
  CVyKeywordsResolver& operator=(const CVyKeywordsResolver&) = default;

  void SetKeywords(const std::vector<CVyString>& global, const std::vector<CVyString>& local);
  void SetKeywords(const CVyKeywordArray& keywords);
  // The lists stay to the end of the program: copies of this resolver then share them without
  // counting references (an atomic step each time).
  void KeepForever();

  // The keyword positions typed stands for: none, one (resolved is then its global name) or
  // several (ambiguous; the caller asks). resolved starts as typed.
  void FindKeyword(const CVyString& typed, CVyString& resolved, OdArray<int>& positions) const;
  // The local name of a global keyword; false (local = global) when there is none.
  bool GetLocalKeyword(const CVyString& global, CVyString& local) const;

  const std::vector<CVyString>& GetKeywords() const { return m_lists->global; }
  const std::vector<CVyString>& GetKeywordsLocal() const { return m_lists->local; }
  const std::vector<CVyString>& GetAbbreviations() const { return m_lists->globalAbbr; }
  const std::vector<CVyString>& GetLocalAbbreviations() const { return m_lists->localAbbr; }
  const std::vector<CVyString>& GetDisplayTexts() const { return m_lists->display; }
  // The keyword texts as given to SetKeywords.
  const std::vector<CVyString>& GetKeywordsGlobalTexts() const { return m_lists->globalTexts; }
  const std::vector<CVyString>& GetKeywordsLocalTexts() const { return m_lists->localTexts; }

  // The option list as an HTML fragment, extra (when given) last in italics.
  CVyString GetKeywordsPrompt(const CVyString* extra = nullptr) const;
  // The same with the translated " or " before the last option (or before the extra text).
  CVyString GetKeywordsPromptInclOr(const CVyString* extra = nullptr) const;

  // The keywords a composed prompt offers (its option list, or the bracket form "[A/B]");
  // keepAbbreviations gives each item in the explicit form "Name,ABBR". False when none.
  static bool GetKeywordsFromPrompt(const CVyString& prompt, std::vector<CVyString>& keywords,
                                    bool keepAbbreviations);

  // Name, abbreviation and alternative of one keyword text ("ENDpoint" or "M2P,M2P[,alt]").
  static void ParseAbbreviation(const CVyString& text, CVyString& name, CVyString& abbreviation,
                                CVyString& alternative);
  // Positions of one side that typed matches (see FindKeyword).
  static void FindKeywordInArray(const CVyString& typed, const std::vector<CVyString>& names,
                                 const std::vector<CVyString>& abbreviations,
                                 const std::vector<CVyString>& alternatives, OdArray<int>& positions);

private:
  CVyString prompt(const CVyString* extra, bool withOr) const;
  // What SetKeywords makes of the two lists, worked out afresh.
  void Parse(const std::vector<CVyString>& global, const std::vector<CVyString>& local);

  struct Lists
  {
    std::vector<CVyString> global, globalAbbr, globalAlt;
    std::vector<CVyString> local, localAbbr, localAlt;
    std::vector<CVyString> display;
    std::vector<CVyString> globalTexts, localTexts;
  };
  static const std::shared_ptr<const Lists>& noLists();

  std::shared_ptr<const Lists> m_lists = noLists();
};
