#include "hostservices/cvyfontquestion.h"
#include "services/cvynohostinstalled.h"

#include <atomic>

namespace
{
std::atomic<CVyFontQuestion*> g_fontQuestion{nullptr};
}

CVyFontQuestion* CVyFontQuestion::Get()
{
  CVyFontQuestion* question = g_fontQuestion.load();
  if (!question)
    VyNoHostInstalled("CVyFontQuestion");
  return question;
}

CVyFontQuestionScope::CVyFontQuestionScope(CVyFontQuestion* question) : m_previous(g_fontQuestion.exchange(question)) {}

CVyFontQuestionScope::~CVyFontQuestionScope() { g_fontQuestion = m_previous; }
