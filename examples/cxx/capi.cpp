// capi.cpp - the C interface of the library
#define EXPORT

#include "geometry.h"

extern "C" {

EXPORT int capi_area(int w, int h)
{
    return geo::area(w, h);
}

EXPORT int capi_calls = 0;

}
