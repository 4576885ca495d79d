/* Since src holds no dot, the guard comes from util.c as UTIL_H. */
EXPORT int x;
