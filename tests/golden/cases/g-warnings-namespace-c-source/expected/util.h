#ifndef UTIL_H
#define UTIL_H


extern int c_api(void);

#endif
