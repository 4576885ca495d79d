#ifndef MK_H
#define MK_H


#line 2 "mk.c"


#line 4 "mk.c"

#define N 1

#line 6 "mk.c"

#define Y 1

#line 8 "mk.c"

#define Z 1

#line 10 "mk.c"

#ifdef HAVE_X

#line 12 "mk.c"

#if DEBUG

#line 14 "mk.c"

#endif

#line 16 "mk.c"


#endif
