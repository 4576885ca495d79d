EXPORT int f(void) {
