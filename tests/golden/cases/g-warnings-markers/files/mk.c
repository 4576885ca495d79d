/* Puts marks alone on a line before directives; mk.h gets those directives, each after a #line. */
int first;
EXPORT
int n;
EXPORT
#define N 1
EXPORT /*x*/ int y;
#define Y 1
EXPORT /* macros */
#define Z 1
EXPORT
#ifdef HAVE_X
EXPORT
#if DEBUG
EXPORT
#endif
EXPORT

