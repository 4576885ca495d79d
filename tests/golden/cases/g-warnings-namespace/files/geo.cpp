// Marks declarations inside named, unnamed and linkage blocks; geo.h gets them flat, except
// legacy, whose namespace is also opened and closed inside #ifndef EXPORT blocks and so is copied.
int first;
namespace geo {
EXPORT int area(int w);
EXPORT struct pt { int x; };
EXPORT
#define GEO 1
}
extern "C" {
EXPORT int c_api(void);
EXPORT int c_obj;
EXPORT int (*c_hook)(int);
}
extern "C++" {
EXPORT int cpp_api(void);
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
namespace {
EXPORT int hidden(void);
}
/* namespace fake { */
EXPORT int global(void);
const char *s = "namespace x {";
EXPORT int global2(void);
