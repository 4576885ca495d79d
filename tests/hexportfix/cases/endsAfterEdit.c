EXPORT int x;
EXPORT int f(void) {
