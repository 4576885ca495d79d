#ifndef GEO_H
#define GEO_H


extern int area(int w);

 struct pt { int x; };


#define GEO 1

extern int c_api(void);

extern int c_obj;

extern int (*c_hook)(int);

extern int cpp_api(void);


namespace old {

extern int legacy(void);


}

extern int hidden(void);

extern int global(void);

extern int global2(void);

#endif
