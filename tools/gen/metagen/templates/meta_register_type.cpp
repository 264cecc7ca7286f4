    registry->registerType(${member}, ${collection_factory}, ${builder_factory});
