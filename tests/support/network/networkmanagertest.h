#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "services/cvynetworkaccessmanagerimpl.h"
#include "support/network/loopbackhttpserver.h"

namespace noru::test::network
{
// An answer with this body and status 200.
inline HttpResponse ok(const QByteArray& body)
{
  HttpResponse response;
  response.body = body;
  return response;
}

// A loopback server and the program's access manager, installed in the online hub, with a reply
// timeout of the test's choosing for the test's life. Tests that use it link noru_services.
class NetworkManagerTest : public ::testing::Test
{
protected:
  explicit NetworkManagerTest(int replyTimeoutMs) : m_replyTimeoutMs(replyTimeoutMs) {}
  void SetUp() override
  {
    CVyNetworkAccessManagerImpl::setReplyTimeout(m_replyTimeoutMs);
    manager = std::make_unique<CVyNetworkAccessManagerImpl>();
    scope.hub.manager = manager.get();
  }
  void TearDown() override
  {
    manager.reset();
    CVyNetworkAccessManagerImpl::setReplyTimeout(20000);
  }

  NetworkTestScope scope;
  LoopbackHttpServer server;
  std::unique_ptr<CVyNetworkAccessManagerImpl> manager;

private:
  int m_replyTimeoutMs;
};
} // namespace noru::test::network
