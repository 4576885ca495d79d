/* The expected marker names src/a=b.c instead of this file, while the header is still shape.h. */
EXPORT int x;
