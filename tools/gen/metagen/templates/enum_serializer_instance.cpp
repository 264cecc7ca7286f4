template class ${form}<${type}>;
