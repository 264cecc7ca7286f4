    &metaPackage${name}Type,
    &metaPackage${name}Property,
