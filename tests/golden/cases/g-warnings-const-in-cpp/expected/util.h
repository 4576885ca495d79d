#ifndef UTIL_H
#define UTIL_H


 const int LIMIT = 10;

 const char *greeting = "hi";

 const char *const motto = "x";

#endif
