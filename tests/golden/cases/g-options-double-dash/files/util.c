/* By the naming rules this source gives util.h with guard UTIL_H. */
EXPORT int x;
