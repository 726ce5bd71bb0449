#include "platform/handle.h"

#include <gtest/gtest.h>

#include "platform/world.h"

namespace platform {
namespace {

TEST(Ref, ReadsEmptyOnceTheTargetIsDestroyedAndNeverRevives) {
    World world;
    GameObject& a = world.create_object("a");
    Ref<GameObject> ref(&a);
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->name(), "a");
    a.destroy();
    EXPECT_TRUE(ref) << "destroy is deferred to the end of the frame";
    world.step_frame(1.0 / 60);
    EXPECT_FALSE(ref);
    // A new object may take the same slot; the old handle stays empty.
    GameObject& b = world.create_object("b");
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Ref<GameObject>(&b));
}

}  // namespace
}  // namespace platform
