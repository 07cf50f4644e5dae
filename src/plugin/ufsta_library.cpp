// The shared library's own translation unit: ufsta and everything it reaches
// come from the plug-in's module libraries.
