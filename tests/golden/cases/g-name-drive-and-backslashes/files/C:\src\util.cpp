// Backslashes separate components, so the header is util.h and the guard UTIL_H.
EXPORT int x;
