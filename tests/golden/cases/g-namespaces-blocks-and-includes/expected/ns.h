#ifndef NS_H
#define NS_H

namespace geo {


#define GEO_MAX 10


#ifndef POOL_H
#include "pool.h"
#endif

extern int area(int w);
}


namespace old {

extern int legacy(void);


}

#endif
