    ${meta_package}::getInstance();
