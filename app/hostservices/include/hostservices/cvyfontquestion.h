#pragma once

#include "cvystring.h"

// How the host services ask the user for the substitute of a missing font. The font dialog lives
// above this area; without an installed question the answer is "declined", which the host
// services remember like a declined dialog. Always called on the main thread.
class CVyFontQuestion
{
public:
  virtual ~CVyFontQuestion() = default;
  // true with the chosen font when the user accepted a font for the missing one.
  virtual bool AskSubstitute(int fontType, const CVyString& fontName, CVyString& chosen) = 0;

  // The installed question, or null.
  static CVyFontQuestion* Get();
};

// Installs a question for its lifetime (the previous one comes back afterwards).
class CVyFontQuestionScope
{
public:
  explicit CVyFontQuestionScope(CVyFontQuestion* question);
  ~CVyFontQuestionScope();
  CVyFontQuestionScope(const CVyFontQuestionScope&) = delete;
  CVyFontQuestionScope& operator=(const CVyFontQuestionScope&) = delete;

private:
  CVyFontQuestion* m_previous;
};
