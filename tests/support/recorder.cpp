/*
 * Registers the test component's fields and operations by name; its journal pointer is set only in
 * code.
 */
#include "tests/support/test_world.h"

namespace testing_support {

TOLVANEER_DESCRIBE(Recorder, "Recorder") {
    d.field("label", &Recorder::label)
        .field("other", &Recorder::other)
        .field("calls", &Recorder::calls)
        .operation("Count", &Recorder::Count)
        .operation("Add", &Recorder::Add);
}

}  // namespace testing_support
