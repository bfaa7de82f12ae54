/*
 * Checks how native code reaches classes of the host platform by name. A backend is registered
 * under a class name, Find turns the name into a handle, and the handle passes field reads and
 * calls on to the backend. The registry is shared by the whole process, so a test takes out the
 * names it puts in.
 */
#include "engine/platform/InteropClass.h"

#include <gtest/gtest.h>

#include <array>

using engine::platform::InteropArgument;
using engine::platform::InteropBackend;
using engine::platform::InteropClass;
using engine::platform::InteropError;
using engine::platform::InteropObject;

namespace {

// Remembers the last call and answers true only for "Yes".
class Companion final : public InteropBackend {
 public:
  InteropObject StaticObjectField(std::string_view field) override {
    if (field == "thing") return InteropObject{7};
    throw InteropError("no field");
  }
  bool CallStatic(std::string_view method, engine::platform::InteropArguments arguments) override {
    LastMethod = method;
    // The second argument is read as text and std::get throws for any other type, so callers pass
    // an object first and a string second. Shorter lists give an empty text.
    LastText = arguments.size() > 1 ? std::string(std::get<std::string_view>(arguments[1])) : "";
    return method == "Yes";
  }
  std::string LastMethod;
  std::string LastText;
};

}  // namespace

TEST(InteropClassTest, ARegisteredCompanionAnswersStaticFieldsAndCalls) {
  auto companion = std::make_shared<Companion>();
  InteropClass::Register("test.Companion", companion);
  const InteropClass handle = InteropClass::Find("test.Companion");
  EXPECT_EQ(handle.GetStaticObjectField("thing"), InteropObject{7});
  const std::array<InteropArgument, 2> arguments{InteropObject{1}, std::string_view("hello")};
  EXPECT_TRUE(handle.CallStaticBoolean("Yes", arguments));
  EXPECT_FALSE(handle.CallStaticBoolean("No", arguments));
  handle.CallStaticVoid("Say", arguments);
  EXPECT_EQ(companion->LastMethod, "Say");
  EXPECT_EQ(companion->LastText, "hello");
  InteropClass::Unregister("test.Companion");
}

TEST(InteropClassTest, AnUnknownClassIsAnErrorNamingIt) {
  try {
    InteropClass::Find("test.Missing");
    // Reached only if Find returns, which would otherwise let the test pass without checking
    // anything.
    FAIL() << "expected an InteropError";
  } catch (const InteropError& error) {
    EXPECT_STREQ(error.what(), "no class 'test.Missing'");
  }
}

TEST(InteropClassTest, AHandleKeepsItsCompanionAfterTheNameIsUnregistered) {
  InteropClass::Register("test.Gone", std::make_shared<Companion>());
  const InteropClass handle = InteropClass::Find("test.Gone");
  InteropClass::Unregister("test.Gone");
  EXPECT_THROW(InteropClass::Find("test.Gone"), InteropError);
  // The registry has let go of the companion and the test kept no pointer, so only the handle can
  // still keep it alive.
  EXPECT_TRUE(handle.CallStaticBoolean("Yes", {}));
}

TEST(InteropClassTest, ThePlayerClassGivesTheCurrentActivity) {
  // Found without a Register call in this test, unlike the companions above.
  const InteropClass player = InteropClass::Find(InteropClass::PlayerClassName);
  EXPECT_FALSE(player.GetStaticObjectField("currentActivity").IsNull());
  EXPECT_THROW(player.GetStaticObjectField("mystery"), InteropError);
}
