// util.c
EXPORT int count;
EXPORT int total;
