#ifndef BLOCKS_H
#define BLOCKS_H



#ifdef DEBUG
 int trace;
#else
    #define trace 0
#endif



#ifndef EXPORT
int inner;
#endif/*x*/
#endif
	int still_inside;  


# if X
  #if(Y)
#elif Z
#endif

#endif
