#include "hostservices/cvyfontquestion.h"

#include <atomic>

namespace
{
std::atomic<CVyFontQuestion*> g_fontQuestion{nullptr};
}

CVyFontQuestion* CVyFontQuestion::Get() { return g_fontQuestion.load(); }

CVyFontQuestionScope::CVyFontQuestionScope(CVyFontQuestion* question) : m_previous(g_fontQuestion.exchange(question)) {}

CVyFontQuestionScope::~CVyFontQuestionScope() { g_fontQuestion = m_previous; }
