    serializers->registerDatatypeSerializer(${member}, std::make_unique<${serializer}>());
