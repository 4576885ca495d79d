/* The conditional extern "C" wrapper is not carried over; the header declares util_add bare. */
int first;
#ifdef __cplusplus
extern "C" {
#endif
EXPORT int util_add(int a, int b);
#ifdef __cplusplus
}
#endif
