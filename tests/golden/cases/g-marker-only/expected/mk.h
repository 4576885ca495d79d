#ifndef MK_H
#define MK_H



#ifndef IO_H
#include "io.h"
#endif


#ifndef MOD2_H
#include "mod2.h"
#endif


#include <stdio.h>


#include "sys/io.h"


#define MAX(a, b) \
    ((a) > (b) ? (a) : (b))




#define Y 1



extern int z;


#include"io.h"


#define A \ 


#ifndef EXPORT


  #pragma once


#ifndef UTIL_H
#include "util_h"
#endif


#ifndef X1_H
  #include  "x1.H" // trailing
#endif


#include "io.hpp"

#endif
