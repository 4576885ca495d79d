/* Wraps a marked declaration in extern "C" within a .c file; util.h gets it without the wrapper. */
int first;
extern "C" {
EXPORT int c_api(void);
}
