// SPDX-License-Identifier: GPL-3.0-or-later
// The owning holder of the client's interfaces: every way out of a scope gives an interface back
// exactly once, whether the interface counts references or is disposed of.
#include "platform/db/FbRef.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Stand-ins that only count how often they were given back; the holder asks nothing more of them.
struct TCounted {
  int Releases = 0;
  void release() { ++Releases; }
};
struct TDisposable {
  int Releases = 0;
  void dispose() { ++Releases; }
};

template <typename TInterface>
class TFbRefTest : public ::testing::Test {};
using TKinds = ::testing::Types<TCounted, TDisposable>;
TYPED_TEST_SUITE(TFbRefTest, TKinds);

TYPED_TEST(TFbRefTest, EveryWayOutGivesTheInterfaceBackOnce) {
  struct TCase {
    const char* Name;
    void (*Use)(TFbRef<TypeParam>&);
    int Releases;
  };
  const TCase lCases[] = {
      {"scope left", [](TFbRef<TypeParam>&) {}, 1},
      {"reset, then scope left",
       [](TFbRef<TypeParam>& r) {
         r.Reset();
         r.Reset();
       },
       1},
      {"ended by the library", [](TFbRef<TypeParam>& r) { r.End([](TypeParam*) {}); }, 0},
      {"ending call failed",
       [](TFbRef<TypeParam>& r) {
         try {
           r.End([](TypeParam*) { throw std::runtime_error("lost connection"); });
         } catch (const std::runtime_error&) {}
       },
       1},
      {"moved into another holder", [](TFbRef<TypeParam>& r) { TFbRef<TypeParam> lOther(std::move(r)); }, 1},
      {"moved over a held one",
       [](TFbRef<TypeParam>& r) {
         TFbRef<TypeParam> lOther;
         lOther = std::move(r);
         lOther = std::move(lOther);
       },
       1},
  };
  for (const TCase& c : lCases) {
    TypeParam lInterface;
    {
      TFbRef<TypeParam> lRef(&lInterface);
      c.Use(lRef);
    }
    EXPECT_EQ(lInterface.Releases, c.Releases) << c.Name;
  }
}

TYPED_TEST(TFbRefTest, PointerIsClearedAsItIsGivenBack) {
  TypeParam lInterface;
  TFbRef<TypeParam> lRef(&lInterface);
  EXPECT_EQ(lRef.Get(), &lInterface);
  lRef.Reset();
  EXPECT_FALSE(lRef);
  EXPECT_EQ(lRef.Get(), nullptr);
  lRef = TFbRef<TypeParam>(&lInterface);
  lRef.End([](TypeParam*) {});
  EXPECT_FALSE(lRef);
  bool lCalled = false;
  lRef.End([&](TypeParam*) { lCalled = true; });
  EXPECT_FALSE(lCalled) << "nothing held, nothing to end";
  EXPECT_EQ(lInterface.Releases, 1);
}

}  // namespace
