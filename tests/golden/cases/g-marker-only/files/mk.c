int first;
EXPORT
#include "io.h"
EXPORT // wrapped
#include "mod2.h"
EXPORT
#include <stdio.h>
EXPORT
#include "sys/io.h"
EXPORT /* macros */
#define MAX(a, b) \
    ((a) > (b) ? (a) : (b))
EXPORT
int n;
EXPORT /*x*/ int y;
#define Y 1
EXPORT
EXPORT int x;
EXPORT int z;
EXPORT
#include"io.h"
EXPORT
#define A \ 
int not_continued;
EXPORT
#ifndef EXPORT
int inblock;
#endif
EXPORT //next
  #pragma once
EXPORT
#include "util_h"
EXPORT
  #include  "x1.H" // trailing
EXPORT
#include "io.hpp"
