// The shared library's own translation unit; ufsta and everything it reaches
// come from the module libraries linked whole into it.
