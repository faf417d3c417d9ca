// The developer interface: 633 operations in their table's order; those no area implements answer
// as stubs, QPX_ERROR for a result code, null for a list or an object.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "cvyapi.h"

namespace
{
struct Bare : CVyAPI
{
};

// Calls the operation with value-initialised arguments and says whether it answered as a stub.
template <typename R>
bool answeredAsStub(R value)
{
  if constexpr (std::is_same_v<R, int>)
    return value == QPX_ERROR;
  else
    return value == R{};
}

template <typename R, typename... A>
bool probe(CVyAPI& api, R (CVyAPI::*operation)(A...))
{
  std::tuple<std::decay_t<A>...> args{};
  if constexpr (std::is_void_v<R>) {
    std::apply([&](auto&... a) { (api.*operation)(a...); }, args);
    return true;
  } else {
    return std::apply([&](auto&... a) { return answeredAsStub((api.*operation)(a...)); }, args);
  }
}

template <typename R, typename... A>
bool probe(CVyAPI& api, R (CVyAPI::*operation)(A...) const)
{
  std::tuple<std::decay_t<A>...> args{};
  return std::apply([&](auto&... a) { return answeredAsStub((api.*operation)(a...)); }, args);
}

template <typename R, typename... A>
bool probe(CVyAPI& api, R (CVyAPI::*operation)(A..., ...))
{
  std::tuple<std::decay_t<A>...> args{};
  return std::apply([&](auto&... a) { return answeredAsStub((api.*operation)(a..., 0)); }, args);
}

std::vector<std::string> names()
{
  std::vector<std::string> list;
#define VY_API_DESTRUCTOR() list.push_back("~CQPXWrapper");
#define VY_API_OP(Ret, Name, Params, Qual, Fail) list.push_back(#Name);
#define VY_API_PENDING VY_API_OP
#define VY_API_KERNEL VY_API_OP
#include "cvyapi.def"
#undef VY_API_DESTRUCTOR
#undef VY_API_OP
#undef VY_API_PENDING
#undef VY_API_KERNEL
  return list;
}
} // namespace

TEST(ApiInterfaceTest, DeclaresTheOperationsInTheirOrder)
{
  const std::vector<std::string> list = names();
  EXPECT_EQ(CVyAPI::OperationCount(), 633);
  ASSERT_EQ(list.size(), 633u);
  struct Place
  {
    size_t index;
    const char* name;
  };
  for (const Place& place : {Place{0, "~CQPXWrapper"}, Place{1, "qpx_regappA"}, Place{3, "qpx_registerA"},
                             Place{94, "qpx_buildlistA"}, Place{104, "qpx_commandA"},
                             Place{169, "qpx_printfW"}, Place{632, "ClearSS"}}) {
    SCOPED_TRACE(place.name);
    EXPECT_EQ(list[place.index], place.name);
  }
}

TEST(ApiInterfaceTest, EveryOperationAnswersAsAStubUntilImplemented)
{
  Bare api;
  int probed = 0;
#define VY_API_DESTRUCTOR()
#define VY_API_OP(Ret, Name, Params, Qual, Fail)                                                        \
  {                                                                                                    \
    SCOPED_TRACE(#Name);                                                                               \
    EXPECT_TRUE(probe(api, static_cast<Ret (CVyAPI::*) Params Qual>(&CVyAPI::Name)));                 \
    ++probed;                                                                                          \
  }
#define VY_API_PENDING VY_API_OP
#define VY_API_KERNEL(Ret, Name, Params, Qual, Fail)
#include "cvyapi.def"
#undef VY_API_DESTRUCTOR
#undef VY_API_OP
#undef VY_API_PENDING
#undef VY_API_KERNEL
  EXPECT_EQ(probed, 633 - 1 - 5);
}
