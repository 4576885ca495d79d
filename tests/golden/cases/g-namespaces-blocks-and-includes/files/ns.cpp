// Copied blocks open and close old themselves, so the header does not wrap legacy a second time.
int first;
namespace geo {
#ifndef EXPORT
#define GEO_MAX 10
#endif
EXPORT
#include "pool.h"
EXPORT int area(int w);
}
#ifndef EXPORT
namespace old {
#endif
namespace old {
EXPORT int legacy(void);
}
#ifndef EXPORT
}
#endif
