// Blocks open at #ifndef EXPORT despite odd spacing or a trailing comment, but not at EXPORT_H or
// other letter case.
int a;
#ifndef EXPORT
#ifdef DEBUG
EXPORT	int trace;
#else
    #define trace 0
#endif
#endif /* EXPORT */
#ifndef EXPORT_H
int hidden1;
#endif
#ifndef export
#endif
#IFNDEF EXPORT
#if !defined(EXPORT)
#endif
   #ifndef   EXPORT
EXPORT
#ifndef EXPORT
int inner;
#endif/*x*/
#endif
	int still_inside;  
#endif
#ifndef EXPORT // second
# if X
  #if(Y)
#elif Z
#endif
#endif
int after;
