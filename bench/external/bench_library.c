// The library of the external-call benchmark: one function of two reals.
__attribute__((visibility("default"))) double add2(double a, double b) { return a + b; }
// A real and a string: a call that goes through the general call path.
__attribute__((visibility("default"))) double add_one(double a, const char* s) { return a + (s ? 1 : 0); }
