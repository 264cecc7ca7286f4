${note}// What the weaving registers for ${name}, instantiated here on its own: the weaving sees only
// the declarations, and the types' instantiations build side by side.
${includes}
${instantiations}