/*
 * util.c - string functions
 */

EXPORT int count;
