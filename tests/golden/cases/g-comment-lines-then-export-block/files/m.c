// parser.cpp
// Version 2.0
#ifndef EXPORT
int x;
#endif
