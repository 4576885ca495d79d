/* A bare EXPORT takes a directive whose continuation runs into the end of the file. */
int a;
EXPORT
#define A \
