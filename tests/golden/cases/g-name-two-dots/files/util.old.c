/* The header name is cut at the first dot, the guard at the last: util.h but UTIL_OLD_H. */
EXPORT int x;
