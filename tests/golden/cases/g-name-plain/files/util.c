/* No directory, drive or extra dot: header util.h, guard UTIL_H. */
EXPORT int x;
