/* The digit stays in the header name file2.h but becomes an underscore in the guard FILE__H. */
EXPORT int x;
