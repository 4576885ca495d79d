/* Cutting util.h at its first dot and adding .h gives the source's own name. */
EXPORT int x;
