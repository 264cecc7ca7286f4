    registerEnumerationSerializers<${type}>(*serializers, ${member});
