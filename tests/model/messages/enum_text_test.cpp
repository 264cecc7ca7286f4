// A stored enumeration number that no literal has (a loaded file may hold one) written
// through the registered text forms: every form refuses it clearly, since no text of it
// would read back.
#include "message_fixture.hpp"

#include "qf0/registry/property_serializer_registry.hpp"

#include <gtest/gtest.h>

namespace messages_test {
namespace {

TEST(EnumerationText, ANumberNoLiteralHasIsRefusedByEveryTextForm)
{
    Model model = Model::create();
    InputQueue queue = InputQueue::create(model);
    queue.impl()->setQueueType(static_cast<QueueType>(7));
    const Value seven = queue.getImpl()->getPropertyValue(pkg().prop_InputQueue_queueType, Tag::PUBLIC_ACCESS);
    queue.impl()->setQueueType(QueueType::Q_TYPE_LIFO);
    const Value lifo = queue.getImpl()->getPropertyValue(pkg().prop_InputQueue_queueType, Tag::PUBLIC_ACCESS);

    auto* registry = meta::PropertySerializerRegistry::getInstance();
    for (const char* key : {"", "PublicID"}) {
        const meta::PropertySerializer* serializer = registry->getPropertySerializer(pkg().enum_QueueType, key);
        ASSERT_NE(serializer, nullptr) << key;
        EXPECT_TRUE(raises<qf0::messages::NoSuchEnumLiteral>([&] { (void)serializer->serializeValue(seven); })) << key;
        EXPECT_EQ(serializer->serializeValue(lifo), u"Q_TYPE_LIFO") << key;
    }
    EXPECT_TRUE(raises<qf0::messages::NoSuchEnumLiteral>(
        [&] { (void)registry->getPropertySerializer(pkg().enum_QueueType, "ID")->serializeValue(seven); }));
}

} // namespace
} // namespace messages_test
