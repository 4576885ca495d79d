EXPORT int f(void) {
EXPORT int x;
