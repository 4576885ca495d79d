// Marks a const object, a pointer to const and a const pointer; only the second has external
// linkage in C++.
EXPORT const int LIMIT = 10;
EXPORT const char *greeting = "hi";
EXPORT const char *const motto = "x";
