// Each accessor's constrainable is made under the runtime's one-time guard, so concurrent
// first callers wait for one of them; a first call that fails leaves it unmade for the next.
${accessors}