/*
 * Keeps the SDK running for the length of one test and supplies a command whose behaviour a test
 * sets through a std::function. A derived fixture that overrides SetUp or TearDown calls the base
 * version first in SetUp and last in TearDown, because the SDK objects it holds belong between
 * those two calls.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EdCommand.h"
#include "EdCommandStack.h"
#include "OdaCommon.h"
#include "StaticRxObject.h"

namespace edtest
{
// The SDK started for one test.
class SdkStarted : public ::testing::Test
{
protected:
  void SetUp() override { odInitialize(&m_services); }
  void TearDown() override { odUninitialize(); }

  OdStaticRxObject<OdRxSystemServices> m_services;
};

// A command whose names, group and flags are given; execute runs the given action.
class TestCommand : public OdEdCommand
{
public:
  TestCommand(const char* group, const char* global, const char* local, OdInt32 flags = 0)
    : m_group(group), m_global(global), m_local(local), m_flags(flags)
  {}
  const OdString groupName() const override { return m_group; }
  const OdString globalName() const override { return m_global; }
  const OdString localName() const override { return m_local; }
  OdInt32 flags() const override { return m_flags; }
  void execute(OdEdCommandContext*) override
  {
    if (action)
      action();
  }

  // May stay empty, and execute then does nothing; an exception thrown here passes through execute
  // to whoever ran the command.
  std::function<void()> action;

private:
  OdString m_group, m_global, m_local;
  OdInt32 m_flags;
};

inline std::string narrow(const OdString& text) { return text.toUtf8(); }
} // namespace edtest
