// The source of the libraries that make the precompiled headers: it has
// nothing of its own.
