#pragma once

#include "DbObjectId.h"
#include "Ge/GePoint3d.h"
#include "Custblocks/Database/custblocks_export.h"
#include "cvykeywordarray.h"
#include "cvystring.h"

class CVyDocument;
class OdEdUserIO;

// The block editor's questions on a document's input: prompt lines composed the kernel's way,
// the keyword list made active for the next request, and the input engine's result codes
// (5100 normal, 5000 none, -5001 error, -5002 cancelled, -5005 keyword) in place of exceptions.
class CUSTBLOCKS_EXPORT CVyCustBlockInput
{
public:
  enum : int
  {
    kNormal = 5100,
    kNone = 5000,
    kError = -5001,
    kCancel = -5002,
    kKeyword = -5005,
  };

  explicit CVyCustBlockInput(CVyDocument* document);

  // False when the document has no input to ask through.
  bool IsValid() const;
  CVyDocument* GetDocument() const { return m_document; }

  // The keywords the next requests accept; flags are kept for the engine.
  void Initget(int flags, const CVyKeywordArray& keywords = CVyKeywordArray());
  const CVyKeywordArray& GetKeywords() const { return m_keywords; }

  // "Text [One/Two]: " with the active keywords shown, "Text <default>: ", and
  // "Text [One/Two] <default>: ".
  CVyString GetPrompt(const CVyString& prompt) const;
  CVyString GetPromptString(const CVyString& prompt, const CVyString& defaultText) const;
  CVyString GetPromptKeyword(const CVyString& prompt, const CVyString* defaultKeyword) const;

  // A keyword of the active list: 5100 with its global keyword (the default for an empty answer
  // when there is one); -5005 with an empty answer and no default.
  int GetKeyword(const CVyString& prompt, const CVyString& defaultKeyword, CVyString& answer);
  // Text; an empty answer gives the default.
  int GetString(bool spaces, const CVyString& prompt, const CVyString& defaultText, CVyString& answer);
  // A number; an empty answer gives 5000 and leaves value as it was.
  int GetReal(const CVyString& prompt, double& value);
  // A distance without a base point; an empty answer gives the default when there is one, else
  // 5000.
  int GetDist(const CVyString& prompt, const double* defaultValue, double& value);
  // One entity picked, reaching into references: the innermost entity under the pick.
  int DoNentsel(const CVyString& prompt, OdDbObjectId& entity, OdGePoint3d& point);

  // The global keyword of the last keyword answer, or empty.
  const CVyString& GetUserInput() const { return m_userInput; }
  // A line on the document's command line.
  void Write(const CVyString& text);

private:
  OdEdUserIO* io() const;
  // "local ... _ global ..." as the SDK's requests take keywords.
  OdString keywordList() const;
  template <class Ask>
  int ask(Ask&& ask);

  CVyDocument* m_document;
  CVyKeywordArray m_keywords;
  int m_flags = 0;
  CVyString m_userInput;
};
