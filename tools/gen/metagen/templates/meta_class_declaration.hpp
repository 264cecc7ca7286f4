class ${name};
