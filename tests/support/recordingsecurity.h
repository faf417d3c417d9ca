#pragma once

#include <functional>

#include <QStringList>

#include "cvysecurity.h"

namespace noru::test
{
// The trust check: answers as told and notes every path it was asked about, calling onAsk (when
// set) before it answers.
class RecordingSecurity : public CVySecurity
{
public:
  bool IsPathTrusted(const CVyString& path) override
  {
    asked << path.toQString();
    if (onAsk)
      onAsk();
    return answer;
  }

  bool answer = true;
  QStringList asked;
  std::function<void()> onAsk;
};
} // namespace noru::test
