#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OdaCommon.h"
#include "StaticRxObject.h"
#include "cvyexecutioncontext.h"
#include "cvyexpressionparser.h"
#include "cvyscriptparserhelper.h"

namespace parsingtest
{
inline std::string narrow(const OdString& text) { return text.toUtf8(); }

inline OdResBufPtr textChain(const wchar_t* text, int type = OdResBuf::kRtString)
{
  OdResBufPtr rb = OdResBuf::newRb(type);
  rb->setString(OdString(text));
  return rb;
}

// The SDK started for one test.
class SdkStarted : public ::testing::Test
{
protected:
  void SetUp() override { odInitialize(&m_services); }
  void TearDown() override { odUninitialize(); }

  OdStaticRxObject<OdRxSystemServices> m_services;
};

// A parser that notes every token it processes (as the text, or "#<type>" for other kinds) and
// answers with the token; like the program's parsers it hands tokens to a chained parser first.
class NotingParser : public CVyExpressionParser
{
public:
  NotingParser(const char* name, const OdResBufPtr& text, std::vector<std::string>& log)
    : CVyExpressionParser(nullptr, text), m_name(name), m_log(log)
  {}

  void ProcessToken(const OdResBufPtr& token, OdResBufPtr& result) override
  {
    if (CVyExpressionParser* last = GetLastParser()) {
      last->ProcessToken(token, result);
      return;
    }
    if (token->restype() == OdResBuf::kRtString)
      m_log.push_back(m_name + ":" + narrow(token->getString()));
    else
      m_log.push_back(m_name + ":#" + std::to_string(token->restype()));
    result = token;
  }

private:
  std::string m_name;
  std::vector<std::string>& m_log;
};

// All tokens a parser gives, as texts ("#<type>" for other kinds).
inline std::vector<std::string> drain(CVyExpressionParser& parser)
{
  std::vector<std::string> tokens;
  OdResBufPtr token;
  while (parser.GetToken(token))
    tokens.push_back(token->restype() == OdResBuf::kRtString ? narrow(token->getString())
                                                             : "#" + std::to_string(token->restype()));
  return tokens;
}
} // namespace parsingtest
