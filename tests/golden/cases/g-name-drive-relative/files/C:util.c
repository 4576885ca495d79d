/* The drive prefix is dropped from the header name util.h but kept in the guard C_UTIL_H. */
EXPORT int x;
