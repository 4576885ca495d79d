/* An export block still open at the end of the file is copied through its last line. */
int a;
#ifndef EXPORT
int x;
EXPORT int y;
