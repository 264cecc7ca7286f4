// Sizes and indices of every message, event and task class; on the clock and task records
// the imported levels answer indices 1 to 3.
#include "message_fixture.hpp"

#include "../record_class_tests.hpp"

namespace model_test {

INSTANTIATE_TEST_SUITE_P(Messages, EveryRecordClass, ::testing::ValuesIn(messages_test::messageClasses()), rowName);

} // namespace model_test
