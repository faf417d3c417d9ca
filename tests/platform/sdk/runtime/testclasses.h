#pragma once

#include "sdkruntimefixture.h"

namespace sdkrt
{
// An abstract base, a filed subclass, an unrelated class and a protocol class.
class TShape : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(TShape);

public:
  int value = 0;
};

class TCircle : public TShape
{
  ODRX_DECLARE_MEMBERS(TCircle);

public:
  ~TCircle() override { ++destroyed; }
  void copyFrom(const OdRxObject* source) override
  {
    TShape::copyFrom(source);
    value = static_cast<const TCircle*>(source)->value;
  }
  static int destroyed;
};

class TOther : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(TOther);
};

class TProtocol : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(TProtocol);

public:
  explicit TProtocol(int answer = 0) : m_answer(answer) {}
  int answer() const { return m_answer; }

private:
  int m_answer;
};

// The SDK started and the test classes registered.
class ClassesTest : public SdkRuntime
{
protected:
  void SetUp() override;
  void TearDown() override;
};
} // namespace sdkrt
