/*
 * Asks the user for keywords, text, numbers, distances and entities through a document's command
 * context, and turns the way a request ends into an integer code. Initget sets the keywords that
 * the prompt builders show and the keyword request passes on; they stay in force until the next
 * Initget. Engine requests run inside one shared wrapper that catches the SDK's exceptions, while
 * entity picking uses an input object of its own. Both paths clear the stored user input first, so
 * an old keyword is not read as the new answer.
 */
#include "VyCustBlockInput.h"

#include "EdCommandContext.h"
#include "EdExceptions.h"
#include "EdUserIO.h"
#include "OdError.h"
#include "cvycommandcontext.h"
#include "cvydocument.h"
#include "cvyquiescentuserio.h"
#include "cvysystemservices.h"
#include "cvyuserio.h"

#include <QStringList>

#include <vector>

namespace
{
// The SDK's keyword lists are blank-separated: a local keyword of two words goes to the engine as
// its first word, whose capitals stay its short form.
QString engineWord(const CVyString& keyword)
{
  // Trimming comes first, since a leading blank would otherwise give an empty word. "Start Point"
  // becomes "Start".
  const QString text = keyword.toQString().trimmed();
  const int blank = text.indexOf(QLatin1Char(' '));
  return blank < 0 ? text : text.left(blank);
}
} // namespace

CVyCustBlockInput::CVyCustBlockInput(CVyDocument* document) : m_document(document) {}

OdEdUserIO* CVyCustBlockInput::io() const
{
  // Looked up anew for each request, so the pointer is not kept beyond the life of a command
  // context.
  CVyCommandContext* context = m_document ? m_document->GetCommandContext() : nullptr;
  return context ? context->userIO() : nullptr;
}

bool CVyCustBlockInput::IsValid() const { return io() != nullptr; }

void CVyCustBlockInput::Initget(int flags, const CVyKeywordArray& keywords)
{
  m_flags = flags;
  m_keywords = keywords;
}

CVyString CVyCustBlockInput::GetPrompt(const CVyString& prompt) const { return GetPromptKeyword(prompt, nullptr); }

CVyString CVyCustBlockInput::GetPromptString(const CVyString& prompt, const CVyString& defaultText) const
{
  if (defaultText.isEmpty())
    return GetPrompt(prompt);
  QString line = GetPromptKeyword(prompt, nullptr).toQString();
  // Takes off the ": " that GetPromptKeyword puts at the end, so the default can go before it:
  // "Name: " with default "A" becomes "Name <A>: ". Both functions must agree on those two
  // characters.
  line.chop(2);
  return CVyString(line + QStringLiteral(" <%1>: ").arg(defaultText.toQString()));
}

CVyString CVyCustBlockInput::GetPromptKeyword(const CVyString& prompt, const CVyString* defaultKeyword) const
{
  QStringList shown;
  for (int i = 0; i < m_keywords.size(); ++i)
    shown << m_keywords.local(i).toQString();
  QString line = prompt.toQString();
  if (!shown.isEmpty())
    line += QStringLiteral(" [%1]").arg(shown.join(QLatin1Char('/')));
  if (defaultKeyword && !defaultKeyword->isEmpty())
    line += QStringLiteral(" <%1>").arg(defaultKeyword->toQString());
  return CVyString(line + QStringLiteral(": "));
}

OdString CVyCustBlockInput::keywordList() const
{
  if (m_keywords.empty())
    return OdString();
  QStringList local, global;
  // Both halves are built in the order of m_keywords, because the index the engine gives back is
  // used directly on that list.
  for (int i = 0; i < m_keywords.size(); ++i) {
    local << engineWord(m_keywords.local(i));
    global << engineWord(m_keywords.global(i));
  }
  return CVyString(local.join(QLatin1Char(' ')) + QStringLiteral(" _ ") + global.join(QLatin1Char(' '))).toOdString();
}

template <class Ask>
int CVyCustBlockInput::ask(Ask&& ask)
{
  m_userInput = CVyString();
  OdEdUserIO* input = io();
  if (!input)
    return kError;
  try {
    return ask(input);
  } catch (const OdEdCancel&) {
    return kCancel;
  } catch (const OdEdKeyword& keyword) {
    const int index = keyword.keywordIndex();
    // An index outside the list falls back to the text the exception carries.
    m_userInput = index >= 0 && index < m_keywords.size() ? m_keywords.global(index) : CVyString(keyword.description());
    return kKeyword;
  } catch (const OdEdEmptyInput&) {
    return kNone;
  } catch (const OdError&) {
    // This handler stays last: the SDK's input exceptions above derive from OdError, and it would
    // swallow them.
    return kError;
  }
}

int CVyCustBlockInput::GetKeyword(const CVyString& prompt, const CVyString& defaultKeyword, CVyString& answer)
{
  return ask([&](OdEdUserIO* input) {
    // Stays -1 when no global keyword equals the default, ignoring case.
    int defaultIndex = -1;
    for (int i = 0; i < m_keywords.size(); ++i)
      if (m_keywords.global(i).equalNoCase(defaultKeyword))
        defaultIndex = i;
    const int index = input->getKeyword(prompt.toOdString(), keywordList(), defaultIndex);
    if (index >= 0 && index < m_keywords.size()) {
      answer = m_keywords.global(index);
      return static_cast<int>(kNormal);
    }
    // The default is handed back even when it is not in the active list.
    if (!defaultKeyword.isEmpty()) {
      answer = defaultKeyword;
      return static_cast<int>(kNormal);
    }
    // Nothing answered to a request without a default.
    answer = CVyString();
    m_userInput = CVyString();
    return static_cast<int>(kKeyword);
  });
}

int CVyCustBlockInput::GetString(bool spaces, const CVyString& prompt, const CVyString& defaultText,
                                 CVyString& answer)
{
  return ask([&](OdEdUserIO* input) {
    const OdString typed = input->getString(prompt.toOdString(), spaces ? 1 : 0, defaultText.toOdString());
    answer = typed.isEmpty() ? defaultText : CVyString(typed);
    return static_cast<int>(kNormal);
  });
}

int CVyCustBlockInput::GetReal(const CVyString& prompt, double& value)
{
  return ask([&](OdEdUserIO* input) {
    // The empty-input flag makes a bare Enter raise an exception, which ask turns into kNone. The
    // assignment is then skipped, so value keeps what the caller put there.
    value = input->getReal(prompt.toOdString(), OdEd::kInpThrowEmpty, value);
    return static_cast<int>(kNormal);
  });
}

int CVyCustBlockInput::GetDist(const CVyString& prompt, const double* defaultValue, double& value)
{
  return ask([&](OdEdUserIO* input) {
    // With a default the flag is left out and the engine returns the default for an empty answer;
    // without one, an empty answer raises and ends as kNone.
    value = input->getDist(prompt.toOdString(), defaultValue ? 0 : OdEd::kInpThrowEmpty,
                           defaultValue ? *defaultValue : 0.0);
    return static_cast<int>(kNormal);
  });
}

int CVyCustBlockInput::DoNentsel(const CVyString& prompt, OdDbObjectId& entity, OdGePoint3d& point)
{
  m_userInput = CVyString();
  if (!io())
    return kError;
  CVyQuiescentUserIO pick(m_document);
  OdGeMatrix3d transform;
  std::vector<OdDbObjectId> containers;
  int result = kError;
  try {
    result = pick.DoNentsel(prompt.toOdString(), entity, point, false, transform, containers);
  } catch (const OdError&) {
    return kError;
  }
  // An empty answer picks nothing; it is no keyword.
  CVyUserIO* own = m_document ? m_document->GetVyUserIO() : nullptr;
  // The pick reports an empty answer as a keyword with no text, so the text decides between the
  // two codes.
  if (result == kKeyword && (!own || own->GetUserInput().isEmpty()))
    return kNone;
  if (result == kKeyword && own)
    m_userInput = own->GetUserInput();
  return result;
}

void CVyCustBlockInput::Write(const CVyString& text)
{
  // The program's own output is preferred; the engine's is the fallback, and without either the
  // text is dropped.
  if (CVyUserIO* own = m_document ? m_document->GetVyUserIO() : nullptr) {
    own->Write(text);
    return;
  }
  if (OdEdUserIO* input = io())
    input->putString(text.toOdString());
}
